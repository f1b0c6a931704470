// Base of the effects that copy the host's input before processing it: their frame pipelines
// read the input after writing output, so a host that processes in place must not see its
// input overwritten. The copies also give one place to keep bad host data out of the engines.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/named_effect.h"

namespace QuelvarEffects {

class InputCopyingEffect : public NamedEffect {
public:
    static constexpr int32_t kDefaultCopyLength = 4192;
    static constexpr int32_t kMaxCopyLength = 1 << 16;

    InputCopyingEffect(vst::HostCallback host, int32_t numPrograms, int32_t numParams,
                       const char* effectName);

    // Host thread, while suspended. Re-creates the input copies for the new block size; a size
    // too large is capped and a failed allocation keeps the old copies, since processing works
    // in pieces of whatever the copies hold.
    void setBlockSize(int32_t size) override;

    // Audio thread. Runs the start-of-block step once, then the effect's process on pieces no
    // longer than the copies, with non-finite input samples replaced by 0. The pipeline
    // streams, so the pieces give the same output as one pass.
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;

    // The effect's frame pipeline over a stretch of copied input.
    virtual void process(float** inputs, float** outputs, int32_t frames) = 0;

protected:
    // Work an effect does once per host block before any sample, on the audio thread.
    virtual void startBlock() {}

    int32_t copyLength() const { return copyCapacity; }

private:
    std::unique_ptr<float[]> inputCopy[2];
    int32_t copyCapacity = kDefaultCopyLength;
};

}  // namespace QuelvarEffects
