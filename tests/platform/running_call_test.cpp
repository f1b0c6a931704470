// A call's running mark against the stack: a call nested in the marked one, however deep, finds
// it running; after a jump out of the marked call, a later call finds it gone, whether it is
// made further out, at the same depth or deeper than the abandoned call was (where only the
// stack itself can tell); and a call on another thread, which cannot read this stack, must
// take the mark as running.
#include <gtest/gtest.h>
#include <setjmp.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/vst/running_call.h"

namespace {

vst::RunningCall mark;
uintptr_t markedAt = 0;
sigjmp_buf jumpTarget;

uintptr_t frameOf(void* cfa) { return reinterpret_cast<uintptr_t>(cfa); }

// What our window calls do: the function marks its own frame, runs, and ends the mark on a
// normal return.
__attribute__((noinline)) void markedCall(const std::function<void()>& inside) {
    markedAt = frameOf(__builtin_dwarf_cfa());
    mark.begin({markedAt, reinterpret_cast<const void*>(&markedCall)});
    inside();
    mark.end();
}

struct Seen {
    bool running;
    uintptr_t at;  // the asking call's own frame
};

// A later call asks from its own frame, `depth` calls further in, each with a frame of some size
// that it writes, as a host's deeper call chain would over the stack a jump left.
__attribute__((noinline)) Seen askFrom(int depth) {
    volatile char filler[512];
    std::memset(const_cast<char*>(filler), depth, sizeof filler);
    if (depth > 0) {
        const Seen seen = askFrom(depth - 1);
        return {seen.running && filler[0] == depth, seen.at};
    }
    const uintptr_t here = frameOf(__builtin_dwarf_cfa());
    return {mark.stillRunning(here), here};
}

__attribute__((noinline)) void leaveByAJump() { siglongjmp(jumpTarget, 1); }

// The marked call, reached through `depth` calls of the test's own, so that a later call can be
// made shallower than, as deep as or deeper than the call the jump left.
__attribute__((noinline)) void callAndJump(int depth) {
    volatile char filler[64];
    std::memset(const_cast<char*>(filler), 0, sizeof filler);
    if (depth > 0)
        callAndJump(depth - 1);
    else
        markedCall([] { leaveByAJump(); });
}

void markAndJumpOut() {
    if (sigsetjmp(jumpTarget, 1) == 0) callAndJump(4);
}

TEST(RunningCall, ACallNestedInTheMarkedOneFindsItRunning) {
    EXPECT_FALSE(askFrom(0).running) << "nothing marked yet";
    for (int depth : {0, 1, 8, 40}) {
        Seen seen{};
        markedCall([&] { seen = askFrom(depth); });
        EXPECT_TRUE(seen.running) << depth << " calls in";
        EXPECT_LT(seen.at, markedAt);
    }
    EXPECT_FALSE(askFrom(0).running) << "the call returned";
}

TEST(RunningCall, ACallAJumpLeftIsGoneSeenFromAnyDepth) {
    // Asked from frames further out than the abandoned call, level with it, and deeper (where
    // the mark lies further out than the asking call, as a running call's would).
    for (int askingDepth : {0, 4, 12, 40}) {
        markAndJumpOut();
        const Seen seen = askFrom(askingDepth);
        EXPECT_FALSE(seen.running) << "asked " << askingDepth << " calls in";
        if (askingDepth == 40) {
            EXPECT_LT(seen.at, markedAt) << "the deep case must ask from inside the old frame";
        }
    }
    // A call after the jump that marks itself anew is found running, nested or not.
    Seen seen{};
    markedCall([&] { seen = askFrom(40); });
    EXPECT_TRUE(seen.running);
    EXPECT_FALSE(askFrom(0).running);
}

TEST(RunningCall, AnotherThreadTakesTheMarkAsRunning) {
    bool seenElsewhere = false;
    markedCall([&] { std::thread([&] { seenElsewhere = askFrom(0).running; }).join(); });
    EXPECT_TRUE(seenElsewhere);
}

}  // namespace
