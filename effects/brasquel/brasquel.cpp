#include "effects/brasquel/brasquel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/utilities.h"
#include "platform/vst/editor.h"

namespace QuelvarEffects {
namespace Brasquel {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2F24;
constexpr int32_t kReportedDelay = 512;
constexpr const char* kEffectName = "Brasquel v1.5";

// Width's unit value as the number of bins the moving average spans, 2 to 1024.
int SmoothingBins(float width) { return static_cast<int>((width * width) * (width * width) * 1022.0f) + 2; }

// Depth's unit value as the engine's mix factor, -1 (toward tones) to 1 (toward noise).
float DepthFactor(float depth) { return 2.0f * depth - 1.0f; }

}  // namespace

BaseDLL::Channel::Channel()
    : forwardPlan(FftPlan::forward(kFftLength, inputFrame, inSpectrum)),
      inversePlan(FftPlan::inverse(kFftLength, outSpectrum, resynthesis)) {}

BaseDLL::BaseDLL(vst::HostCallback host) : InputCopyingEffect(host, kNumPrograms, kNumParams) {
    curProgram = 0;
    setParameter(kWidth, programs[0].width);
    setParameter(kDepth, programs[0].depth);
    setNumOutputs(2);
    setNumInputs(2);
    canProcessReplacing(true);
    noTail(true);
    setInitialDelay(kReportedDelay);
    setUniqueID(kUniqueId);
    // A periodic Hann window with the inverse transform's 1/1024 folded in; at hop 512 the
    // windows sum to one, so Depth 0.5 passes the input unchanged.
    for (int n = 0; n < kFftLength; ++n)
        window[n] = (0.5f - 0.5f * std::cos(static_cast<float>(n) * 0.0061359233f)) * 0.0009765625f;
    suspend();
}

// Host thread, while no block runs; also the end of construction. Returns the stream to
// silence; programs and parameter values stay.
void BaseDLL::suspend() {
    for (Channel& c : channel) {
        c.inputFrame.clear();
        std::memset(c.outputBlock, 0, sizeof c.outputBlock);
        c.inSpectrum.clear();
        c.outSpectrum.clear();
        std::memset(c.overlapSum, 0, sizeof c.overlapSum);
    }
    framePos = 0;
}

void BaseDLL::setParameter(int32_t index, float value) {
    Program& program = programs[curProgram];
    if (index == kDepth) {
        program.depth = value;
        depth.store(value, std::memory_order_relaxed);
    } else if (index == kWidth) {
        program.width = value;
        width.store(value, std::memory_order_relaxed);
    }
    if (editor) static_cast<vst::AEffGUIEditor*>(editor)->setParameter(index, getParameter(index));
}

float BaseDLL::getParameter(int32_t index) {
    if (index == kDepth) return depth.load(std::memory_order_relaxed);
    if (index == kWidth) return width.load(std::memory_order_relaxed);
    return 0.0f;
}

// Width before Depth, as the program record keeps them.
void BaseDLL::setProgram(int32_t program) {
    if (program < 0 || program >= kNumPrograms) return;
    curProgram = program;
    setParameter(kWidth, programs[program].width);
    setParameter(kDepth, programs[program].depth);
}

void BaseDLL::setProgramName(char* name) {
    char* stored = programs[curProgram].name;
    std::snprintf(stored, sizeof programs[curProgram].name, "%s", name);
}

void BaseDLL::getProgramName(char* name) {
    const Program& program = programs[curProgram];
    if (std::strcmp(program.name, "Init") == 0)
        std::snprintf(name, sizeof program.name, "%s %d", program.name, curProgram + 1);
    else
        std::snprintf(name, sizeof program.name, "%s", program.name);
}

void BaseDLL::getParameterName(int32_t index, char* text) {
    if (index == kDepth) std::strcpy(text, "Depth");
    if (index == kWidth) std::strcpy(text, "Width");
}

void BaseDLL::getParameterLabel(int32_t index, char* text) {
    if (index == kDepth) std::strcpy(text, "%");
    if (index == kWidth) std::strcpy(text, "bands");
}

// Depth shows its factor in percent, -100 to 100; Width the number of bins averaged.
void BaseDLL::getParameterDisplay(int32_t index, char* text) {
    if (index == kDepth) itoa(static_cast<int>(DepthFactor(getParameter(kDepth)) * 100.0f), text);
    if (index == kWidth) itoa(SmoothingBins(getParameter(kWidth)), text);
}

bool BaseDLL::getEffectName(char* name) {
    std::strcpy(name, kEffectName);
    return true;
}

bool BaseDLL::getVendorString(char* text) {
    std::strcpy(text, "Quelvar");
    return true;
}

bool BaseDLL::getProductString(char* text) { return getEffectName(text); }

// Audio thread. Each sample goes into the frame and the output of the previous frame comes
// back, so the signal is delayed by one frame (1024 samples).
void BaseDLL::process(float** inputs, float** outputs, int32_t frames) {
    if (framePos == 0) framePos = kHop;
    for (int32_t i = 0; i < frames; ++i) {
        channel[0].inputFrame[framePos] = inputs[0][i];
        outputs[0][i] = channel[0].outputBlock[framePos - kHop];
        channel[1].inputFrame[framePos] = inputs[1][i];
        outputs[1][i] = channel[1].outputBlock[framePos - kHop];
        if (++framePos == kFftLength) processFrame();
    }
}

void BaseDLL::processFrame() {
    framePos = kHop;
    for (Channel& c : channel) c.forwardPlan.execute();
    SpectralGenerate();
    for (Channel& c : channel) {
        // The inverse transform may overwrite its input, so the edge bins are written before
        // every frame: no DC, and the Nyquist bin as the forward transform left it.
        c.outSpectrum[0][0] = 0.0f;
        c.outSpectrum[0][1] = 0.0f;
        c.outSpectrum[kBins - 1][0] = 0.0f;
        c.outSpectrum[kBins - 1][1] = c.inSpectrum[kBins - 1][1];
        c.inversePlan.execute();
        for (int n = 0; n < kFftLength; ++n) c.overlapSum[n] += window[n] * c.resynthesis[n];
        for (int n = 0; n < kHop; ++n) c.outputBlock[n] = ClampSample(c.overlapSum[n]);
        std::memmove(c.overlapSum, c.overlapSum + kHop, kFftLength * sizeof(float));
        std::memmove(c.inputFrame.data(), c.inputFrame.data() + kHop, kHop * sizeof(float));
    }
}

void BaseDLL::zeroFrame(Channel& c) {
    for (int k = 1; k < kHop; ++k) c.outSpectrum[k][0] = c.outSpectrum[k][1] = 0.0f;
}

void BaseDLL::SpectralGenerate() {
    const int N = SmoothingBins(width.load(std::memory_order_relaxed));
    const int h = N / 2;
    const float F = DepthFactor(depth.load(std::memory_order_relaxed));

    for (Channel& c : channel) {
        // Depth 0 subtracts the whole average: silence. Computing it would let the frame
        // normalisation lift rounding residue to full level, so the frame is cleared instead.
        if (F <= -1.0f) {
            zeroFrame(c);
            continue;
        }

        float inMax = 0.0f;
        for (int k = 1; k < kHop; ++k) {
            const float re = c.inSpectrum[k][0];
            const float im = c.inSpectrum[k][1];
            magnitude[k] = std::sqrt(re * re + im * im);
            if (magnitude[k] > inMax) inMax = magnitude[k];
        }
        // A sample large enough to overflow the magnitudes gives no usable frame.
        if (!std::isfinite(inMax)) {
            zeroFrame(c);
            continue;
        }

        // Moving average over the bins k + h - N + 1 .. k + h that lie within 1..511, as one
        // running sum; the divisor is the number of bins actually summed.
        float sum = 0.0f;
        int count = 0;
        for (int i = 1; i <= kHop - 1 + h; ++i) {
            if (i <= kHop - 1) {
                sum += magnitude[i];
                ++count;
            }
            if (i - N >= 1) {
                sum -= magnitude[i - N];
                --count;
            }
            const int k = i - h;
            if (k >= 1) smoothed[k] = sum / static_cast<float>(count);
        }

        // The frame's highest peak-to-average ratio.
        float M = 0.0f;
        for (int k = 1; k < kHop; ++k) M = MAX(M, SafeDiv(magnitude[k], smoothed[k]));

        const float g = F >= 0.0f ? 1.0f - F : SafeDiv(1.0f, (F + 1.0f) - M * F);

        float outMax = 0.0f;
        for (int k = 1; k < kHop; ++k) {
            newMagnitude[k] = MAX(0.0f, g * magnitude[k] + F * smoothed[k]);
            if (newMagnitude[k] > outMax) outMax = newMagnitude[k];
        }

        // New magnitude with the input's phase, scaled so the frame's peak stays inMax; bins
        // too quiet to scale reliably (below 0.0001) are silenced.
        for (int k = 1; k < kHop; ++k) {
            const float G = SafeDiv(inMax * newMagnitude[k], outMax * magnitude[k]);
            c.outSpectrum[k][0] = G * c.inSpectrum[k][0];
            c.outSpectrum[k][1] = G * c.inSpectrum[k][1];
        }
    }
}

}  // namespace Brasquel
}  // namespace QuelvarEffects
