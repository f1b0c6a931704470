// The editor as the host boundary sees it. AEffEditor holds the rules every editor follows toward
// a host (null parent refused, open-while-open closes first, one close per open); the window
// itself comes from the toolkit-backed AEffGUIEditor in framework/gui/, so this layer stays free
// of any drawing library.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/vst/aeffect.h"
#include "platform/vst/running_call.h"

namespace vst {

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* owner) : effect(owner) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Host's UI thread (effEditGetRect), open or closed: points *rect at the window's size.
    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    // Host's UI thread (effEditOpen): builds the window inside the host's window `parent`.
    virtual bool open(void* parent) {
        systemWindow = parent;
        opened = true;
        return false;
    }
    // Host's UI thread (effEditClose), and before the effect is deleted with its window open.
    virtual void close() {
        systemWindow = nullptr;
        opened = false;
    }
    // Host's UI thread (effEditIdle), 20 to 60 times a second: the window catches up.
    virtual void idle() {}
    // Any thread (the effect-with-editor class, after the effect stored the change).
    virtual void setParameter(int32_t /*index*/, float /*value*/) {}
    // Host's UI thread: our own host's offscreen requests (offscreen_editor.h); 0 = not done.
    virtual intptr_t offscreenRequest(intptr_t /*request*/, void* /*data*/) { return 0; }
    // Host's UI thread: whether open() really made a window (a bogus parent makes none).
    virtual bool hasWindow() const { return isOpen(); }
    // Host's UI thread, first in a window call that finds the one before it left by a host's
    // jump: whatever that call was in the middle of (a user's gesture) ends now.
    virtual void callLeftByAJump() {}

    // Between open and close; an offscreen window (our own host's) has no parent but is open.
    bool isOpen() const { return opened; }

    // What the host boundary calls for effEditOpen / effEditClose / effEditIdle and our own
    // host's offscreen requests: each runs as one of the host's calls to the window.
    //
    // A host may make these calls from inside one of our own calls to it (a begin or end of an
    // edit, an automation) that a window call is running, e.g. a host that pumps its event loop
    // there and handles the user closing the plug-in window. The views that made our call are
    // still at work on the stack then, so nothing may free them: a close or open asked for
    // there is carried out when the window call running returns (an open answers true at once
    // and its window appears then), an idle is skipped (the next one catches up) and an
    // offscreen request is refused.
    //
    // A host may also leave a window call by a jump (running_call.h). A call it abandoned so
    // holds nothing up: the next call on that thread finds it gone, ends the gesture it was in
    // the middle of (callLeftByAJump), carries out the close or open the host asked for inside
    // it, then its own request, at once.
    bool openFromHost(void* parent);
    void closeFromHost();
    void idleFromHost();
    intptr_t offscreenFromHost(intptr_t request, void* data);

    // Any thread: whether the caller is inside one of the host's calls to the window (open,
    // idle, close, an offscreen request, and the mouse handling they run), the only place
    // where views may be touched.
    bool inWindowCall() const {
        return windowCaller.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;

private:
    struct Request {
        enum Kind { open, close, idle, offscreen } kind;
        void* data;        // open: the parent; offscreen: the request's data
        intptr_t request;  // offscreen: which request
    };
    // Host's UI thread: every host call to the window runs through here. Out of line, since
    // its own frame marks the call running for as long as it runs.
    static intptr_t runWindowCall(AEffEditor& editor, const Request& request);
    // The request carried out, or (inside a window call still running) deferred or refused.
    intptr_t carryOut(const Request& request);
    intptr_t answerFromInside(const Request& request);
    // The close, then the open, the host asked for from inside a window call.
    void carryOutDeferred();
    // The open as the host boundary does it: true when a window is there.
    bool openWindow(void* parent);

    bool opened = false;
    // Host's UI thread: the window call running, if any (nested host calls make none).
    RunningCall running;
    // Host's UI thread: what the host asked for from inside a window call, carried out when it
    // returns: close the window, then (when set) open one in this parent. Kept here until done,
    // so that a call left by a jump passes it on to the next.
    struct Deferred {
        bool close = false;
        void* openParent = nullptr;
        unsigned serial = 0;  // counts the requests, so that a newer one is told apart
    } deferred;
    // The thread inside a host's call to the window; no thread's id outside them. Only the
    // thread inside ever finds its own id here, so relaxed order is enough.
    std::atomic<std::thread::id> windowCaller{};
};

}  // namespace vst
