#include "framework/input_copying_effect.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace QuelvarEffects {

InputCopyingEffect::InputCopyingEffect(vst::HostCallback host, int32_t numPrograms,
                                       int32_t numParams, const char* effectName)
    : NamedEffect(host, numPrograms, numParams, effectName) {
    for (auto& copy : inputCopy) copy.reset(new float[kDefaultCopyLength]());
}

void InputCopyingEffect::setBlockSize(int32_t size) {
    if (size == blockSize || size < 1) return;
    blockSize = size;
    const int32_t length = std::min(size, kMaxCopyLength);
    std::unique_ptr<float[]> left(new (std::nothrow) float[length]());
    std::unique_ptr<float[]> right(new (std::nothrow) float[length]());
    if (!left || !right) return;
    inputCopy[0] = std::move(left);
    inputCopy[1] = std::move(right);
    copyCapacity = length;
}

void InputCopyingEffect::processReplacing(float** inputs, float** outputs, int32_t frames) {
    if (frames <= 0) return;
    startBlock();
    for (int32_t done = 0; done < frames;) {
        const int32_t length = std::min(copyCapacity, frames - done);
        for (int c = 0; c < 2; ++c) {
            const float* in = inputs[c] + done;
            float* copy = inputCopy[c].get();
            for (int32_t i = 0; i < length; ++i) copy[i] = std::isfinite(in[i]) ? in[i] : 0.0f;
        }
        float* copies[2] = {inputCopy[0].get(), inputCopy[1].get()};
        float* pieceOut[2] = {outputs[0] + done, outputs[1] + done};
        process(copies, pieceOut, length);
        done += length;
    }
}

}  // namespace QuelvarEffects
