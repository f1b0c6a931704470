#include "platform/vst/editor.h"

namespace vst {

bool AEffEditor::openFromHost(void* parent) {
    return runWindowCall(*this, {Request::open, parent, 0}) != 0;
}

void AEffEditor::closeFromHost() { runWindowCall(*this, {Request::close, nullptr, 0}); }

void AEffEditor::idleFromHost() { runWindowCall(*this, {Request::idle, nullptr, 0}); }

intptr_t AEffEditor::offscreenFromHost(intptr_t request, void* data) {
    return runWindowCall(*this, {Request::offscreen, data, request});
}

// Before the request, what a call the host abandoned by a jump was in the middle of ends, and
// what it had deferred is done: the host has been told it was. After the request, what the
// host asked for from inside this very call.
__attribute__((noinline)) intptr_t AEffEditor::runWindowCall(AEffEditor& editor,
                                                             const Request& request) {
    const auto here = reinterpret_cast<uintptr_t>(__builtin_dwarf_cfa());
    if (editor.running.stillRunning(here)) return editor.answerFromInside(request);
    const bool leftByAJump = editor.running.isMarked();
    editor.running.begin({here, reinterpret_cast<const void*>(&runWindowCall)});
    editor.windowCaller.store(std::this_thread::get_id(), std::memory_order_relaxed);
    if (leftByAJump) editor.callLeftByAJump();
    editor.carryOutDeferred();
    const intptr_t answer = editor.carryOut(request);
    editor.carryOutDeferred();
    editor.windowCaller.store(std::thread::id(), std::memory_order_relaxed);
    editor.running.end();
    return answer;
}

intptr_t AEffEditor::carryOut(const Request& request) {
    switch (request.kind) {
    case Request::open: return openWindow(request.data) ? 1 : 0;
    case Request::close:
        if (isOpen()) close();
        return 0;
    case Request::idle: idle(); return 0;
    case Request::offscreen: return offscreenRequest(request.request, request.data);
    }
    return 0;
}

intptr_t AEffEditor::answerFromInside(const Request& request) {
    switch (request.kind) {
    case Request::open:
        if (!request.data) return 0;
        deferred = {true, request.data, deferred.serial + 1};
        return 1;
    case Request::close:
        // A close after an open asked for in the same call wins.
        deferred = {true, nullptr, deferred.serial + 1};
        return 0;
    case Request::idle:
    case Request::offscreen: return 0;
    }
    return 0;
}

// A host that sends effEditOpen twice gets one window; a null parent or one the editor could
// not make a window in answers false and leaves nothing open behind. The window shows its
// picture before we answer: a host may be slow to send its first idle.
bool AEffEditor::openWindow(void* parent) {
    if (isOpen()) close();
    if (!parent) return false;
    if (open(parent) && hasWindow()) {
        idle();
        return true;
    }
    if (isOpen()) close();
    return false;
}

// What the host asks for from inside this close (at the end of an edit it sends, say) is
// deferred again and taken by the next turn. A request stays stored until it is done, so that
// a jump out of it leaves it to the next call; an open done twice so closes and opens again.
void AEffEditor::carryOutDeferred() {
    while (deferred.close) {
        const unsigned asked = deferred.serial;
        if (isOpen()) close();
        if (deferred.serial != asked) continue;  // asked for again meanwhile: that is the newer
        if (deferred.openParent) openWindow(deferred.openParent);
        if (deferred.serial != asked) continue;
        deferred.close = false;
        deferred.openParent = nullptr;
    }
}

}  // namespace vst
