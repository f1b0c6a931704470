// Base of the effects that copy the host's input before processing it: their frame pipelines
// read the input after writing output, so a host that processes in place, or hands one
// channel's input as the other's output, must not see its input overwritten. The copies also
// give one place to keep bad host data out of the engines.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/stream_effect.h"

namespace QuelvarEffects {

class InputCopyingEffect : public StreamEffect {
public:
    static constexpr int32_t kDefaultCopyLength = 4192;
    static constexpr int32_t kMaxCopyLength = 1 << 16;

    InputCopyingEffect(vst::HostCallback host, int32_t numPrograms, int32_t numParams,
                       const char* effectName);
    ~InputCopyingEffect() override;

    // Host thread. While suspended the copies are made for the new size at once; while running
    // the size waits for the next suspend or resume. Either way the audio thread takes the new
    // copies at the start of a block and the old ones are freed on a host thread after it let
    // go of them, so a host resizing during a block never pulls memory from under it. A size
    // too large is capped and a failed allocation keeps the old copies, since processing works
    // in pieces of whatever the copies hold.
    void setBlockSize(int32_t size) override;

    // Host thread, also during a block. Effects that override these call them first.
    void suspend() override;
    void resume() override;

    // Audio thread. The effect's frame pipeline over a stretch of copied input.
    virtual void process(float** inputs, float** outputs, int32_t frames) = 0;

protected:
    // Audio thread. Runs the start-of-block step once, then the effect's process on pieces no
    // longer than the copies, with non-finite input samples replaced by 0. The pipeline
    // streams, so the pieces give the same output as one pass.
    void processBlock(float** inputs, float** outputs, int32_t frames) final;

    // Work an effect does once per host block before any sample, on the audio thread.
    virtual void startBlock() {}

private:
    struct Copies {
        explicit Copies(int32_t samples);
        int32_t length;
        std::unique_ptr<float[]> channel[2];
    };

    // Host thread: makes copies of the size asked for, when they differ from the newest made.
    void MakeRequestedCopies();
    // Host thread: frees copies the audio thread has given back.
    void FreeRetiredCopies();
    // Audio thread, at a block start: takes the newest copies once the last ones were freed.
    void TakeNewCopies();

    std::unique_ptr<Copies> active;         // audio thread only
    std::atomic<Copies*> pending{nullptr};  // made by a host thread, not yet taken
    std::atomic<Copies*> retired{nullptr};  // let go by the audio thread, not yet freed
    std::atomic<int32_t> requestedLength{kDefaultCopyLength};
    std::atomic<int32_t> newestLength{kDefaultCopyLength};  // of the copies made last
    std::atomic<bool> running{false};                       // between resume and suspend
};

}  // namespace QuelvarEffects
