#include "platform/vst/running_call.h"

#include <unwind.h>

namespace vst {
namespace {

// The frames of the calling thread are read from the innermost out, by the unwinding tables
// every compiled function carries. Each frame read gives its function's entry and its stack
// pointer, which is the frame address of the frame read just before it (the function it was
// calling); the addresses grow outward. The search ends at the first frame at or past the
// address wanted: there the marked function's frame is the one read just before, or the stack
// there is made of other frames now.
struct Search {
    RunningCall::Frame wanted;
    uintptr_t calleeEntry = 0;  // the entry of the frame read just before
    enum class Verdict { unread, found, gone } verdict = Verdict::unread;
};

_Unwind_Reason_Code lookAt(_Unwind_Context* context, void* data) {
    Search& search = *static_cast<Search*>(data);
    const uintptr_t calleeFrame = _Unwind_GetCFA(context);
    if (calleeFrame < search.wanted.address) {
        search.calleeEntry = _Unwind_GetRegionStart(context);
        return _URC_NO_REASON;
    }
    const bool same = calleeFrame == search.wanted.address &&
                      search.calleeEntry == reinterpret_cast<uintptr_t>(search.wanted.function);
    search.verdict = same ? Search::Verdict::found : Search::Verdict::gone;
    return _URC_NORMAL_STOP;
}

}  // namespace

void RunningCall::begin(Frame call) {
    thread = std::this_thread::get_id();
    frame = call;
    marked = true;
}

// A frame at or inside `here` is never one this call is nested in. Further out, the stack is
// read only when a mark is left there, which is rare: a host calling from inside one of our
// calls to it, or the first call after a jump.
bool RunningCall::stillRunning(uintptr_t here) const {
    if (!marked) return false;
    if (thread != std::this_thread::get_id()) return true;
    if (frame.address <= here) return false;
    Search search{frame};
    _Unwind_Backtrace(lookAt, &search);
    return search.verdict != Search::Verdict::gone;
}

}  // namespace vst
