// Whether a call of ours that marked itself running still is. A host may leave any of our calls
// by a jump: a longjmp out of its X I/O error handler (the only way to survive a lost X server
// with a libX11 older than 1.7), or out of its own handling of one of our calls to it. None of
// our code runs then, so a call's mark stays set after the call is gone. A later call on the
// same thread tells the two apart by the stack: a call still running is one the later call is
// nested in, so its frame is still there, further out; a call a jump left has no frame there.
#pragma once

#include <cstdint>
#include <thread>

namespace vst {

class RunningCall {
public:
    // The marked function's own frame, as it names it: its canonical frame address
    // (__builtin_dwarf_cfa()) and its entry address. The function marks itself, so that the
    // frame lives exactly as long as the call.
    struct Frame {
        uintptr_t address;
        const void* function;
    };

    // The calling thread's call in `frame` runs from now on.
    void begin(Frame frame);
    // That call returned normally.
    void end() { marked = false; }
    // A mark is set: a call is running, or a jump left one.
    bool isMarked() const { return marked; }

    // Whether the call marked is still running, as seen from a call whose own frame address is
    // `here`. No mark: false. Marked on another thread, whose stack cannot be read from here:
    // true, the safe answer while that call may run. On this thread: true only when the marked
    // frame is still on the stack further out than `here`; when the stack cannot be read that
    // far, true again.
    bool stillRunning(uintptr_t here) const;

private:
    bool marked = false;
    std::thread::id thread;
    Frame frame{0, nullptr};
};

}  // namespace vst
