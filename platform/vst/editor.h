// The editor as the host boundary sees it. AEffEditor holds the rules every editor follows toward
// a host (null parent refused, open-while-open closes first, one close per open); the window
// itself comes from the toolkit-backed AEffGUIEditor in framework/gui/, so this layer stays free
// of any drawing library.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/vst/aeffect.h"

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

    // Between open and close; an offscreen window (our own host's) has no parent but is open.
    bool isOpen() const { return opened; }

    // What the host boundary calls for effEditOpen / effEditClose / effEditIdle and our own
    // host's offscreen requests: each runs as one of the host's calls to the window.
    //
    // A host may make these calls from inside one of our own calls to it (a begin or end of an
    // edit, an automation) that a window call is running, e.g. a host that pumps its event loop
    // there and handles the user closing the plug-in window. The views that made our call are
    // still at work on the stack then, so nothing may free them: a close or open asked for
    // there is carried out when the outermost window call returns (an open answers true at once
    // and its window appears then), an idle is skipped (the next one catches up) and an
    // offscreen request is refused.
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
    // Marks the calling thread as inside a host's call to the window for a scope. Nested calls
    // (an open that idles, an offscreen open that closes first) restore the outer mark; a host
    // calls the window from one thread at a time. When the outermost call ends, a close or open
    // the host asked for from inside it is carried out.
    class WindowCall {
    public:
        explicit WindowCall(AEffEditor& editor)
            : editor(editor),
              outer(editor.windowCaller.exchange(std::this_thread::get_id(),
                                                 std::memory_order_relaxed)) {
            ++editor.windowCallDepth;
        }
        ~WindowCall() {
            if (--editor.windowCallDepth == 0) editor.carryOutDeferred();
            editor.windowCaller.store(outer, std::memory_order_relaxed);
        }
        WindowCall(const WindowCall&) = delete;
        WindowCall& operator=(const WindowCall&) = delete;

    private:
        AEffEditor& editor;
        const std::thread::id outer;
    };

    AudioEffect* effect;
    void* systemWindow = nullptr;

private:
    bool insideWindowCall() const { return windowCallDepth > 0; }
    // Host's UI thread, as the outermost window call ends: the close, then the open, the host
    // asked for from inside it.
    void carryOutDeferred();
    // The open as the host boundary does it: true when a window is there.
    bool openWindow(void* parent);

    bool opened = false;
    // Host's UI thread. Window calls running, nested ones included.
    int windowCallDepth = 0;
    // Host's UI thread: what the host asked for from inside a window call, carried out when the
    // outermost one ends: close the window, then (when set) open one in this parent.
    struct Deferred {
        bool close = false;
        void* openParent = nullptr;
    } deferred;
    // The thread inside a host's call to the window; no thread's id outside them. Only the
    // thread inside ever finds its own id here, so relaxed order is enough.
    std::atomic<std::thread::id> windowCaller{};
};

}  // namespace vst
