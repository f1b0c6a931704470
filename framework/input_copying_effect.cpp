#include "framework/input_copying_effect.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace QuelvarEffects {

InputCopyingEffect::Copies::Copies(int32_t samples) : length(samples) {
    for (auto& copy : channel) copy.reset(new (std::nothrow) float[samples]());
}

InputCopyingEffect::InputCopyingEffect(vst::HostCallback host, int32_t numPrograms,
                                       int32_t numParams, const char* effectName)
    : StreamEffect(host, numPrograms, numParams, effectName),
      active(std::make_unique<Copies>(kDefaultCopyLength)) {}

InputCopyingEffect::~InputCopyingEffect() {
    delete pending.exchange(nullptr);
    delete retired.exchange(nullptr);
}

void InputCopyingEffect::setBlockSize(int32_t size) {
    if (size == blockSize || size < 1) return;
    blockSize = size;
    requestedLength.store(std::min(size, kMaxCopyLength), std::memory_order_relaxed);
    if (!running.load(std::memory_order_acquire)) MakeRequestedCopies();
}

void InputCopyingEffect::suspend() {
    running.store(false, std::memory_order_release);
    MakeRequestedCopies();
}

void InputCopyingEffect::resume() {
    MakeRequestedCopies();
    running.store(true, std::memory_order_release);
}

void InputCopyingEffect::MakeRequestedCopies() {
    FreeRetiredCopies();
    const int32_t length = requestedLength.load(std::memory_order_relaxed);
    if (length == newestLength.load(std::memory_order_relaxed)) return;
    std::unique_ptr<Copies> made(new (std::nothrow) Copies(length));
    if (!made || !made->channel[0] || !made->channel[1]) return;
    newestLength.store(length, std::memory_order_relaxed);
    // Copies made earlier and never taken are replaced; the audio thread has not seen them.
    delete pending.exchange(made.release(), std::memory_order_acq_rel);
}

void InputCopyingEffect::FreeRetiredCopies() {
    delete retired.exchange(nullptr, std::memory_order_acquire);
}

// Only one set of copies waits to be freed at a time: while the last ones are still waiting,
// the new ones wait too, and the block keeps the copies it has.
void InputCopyingEffect::TakeNewCopies() {
    if (retired.load(std::memory_order_acquire) != nullptr) return;
    Copies* taken = pending.exchange(nullptr, std::memory_order_acq_rel);
    if (!taken) return;
    retired.store(active.release(), std::memory_order_release);
    active.reset(taken);
}

void InputCopyingEffect::processBlock(float** inputs, float** outputs, int32_t frames) {
    TakeNewCopies();
    startBlock();
    float* copies[2] = {active->channel[0].get(), active->channel[1].get()};
    for (int32_t done = 0; done < frames;) {
        const int32_t length = std::min(active->length, frames - done);
        // Both channels are copied before any output is written: an output may be either
        // channel's input.
        for (int c = 0; c < 2; ++c) {
            const float* in = inputs[c] + done;
            float* copy = copies[c];
            for (int32_t i = 0; i < length; ++i) copy[i] = std::isfinite(in[i]) ? in[i] : 0.0f;
        }
        float* pieceOut[2] = {outputs[0] + done, outputs[1] + done};
        process(copies, pieceOut, length);
        done += length;
    }
}

}  // namespace QuelvarEffects
