// Running a stream through one effect instance the way a host plays a track: settings first,
// then resume, then the audio in host blocks, then silence until the effect has rung out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/vst_host.h"

namespace quelvar {
namespace host {

// How the effect is set up before it runs or shows its window, as a host restores a session.
struct EffectSettings {
    int32_t program = -1;                               // -1 keeps the effect's own
    std::vector<std::pair<int32_t, float>> parameters;  // applied in order, after the program
};

struct RenderSettings : EffectSettings {
    int32_t blockSize = 512;
    // Keep the reported latency in the output instead of shifting it out.
    bool keepLatency = false;
    // End the output where the input ends instead of keeping the effect's tail.
    bool sameLength = false;
};

// The tail ends once a whole transform frame of output is below -120 dBFS...
constexpr int kQuietFrame = 1024;
constexpr float kQuietLevel = 1e-6f;
// ...or after this much, for an effect that never falls silent.
constexpr double kMaxTailSeconds = 30.0;

// Checks what only the loaded effect can tell: parameter indices and the program number.
bool checkSettings(const Instance& instance, const EffectSettings& settings, std::string& error);
// The program first, then the parameters in order; checked settings only.
void applySettings(const Instance& instance, const EffectSettings& settings);

// Fills `left` and `right` with up to `frames` input frames; returns how many (fewer only when
// the input has ended) or -1 to stop the render.
using ReadInput = std::function<int64_t(float* left, float* right, int64_t frames)>;
// Takes `frames` interleaved left/right output frames; false stops the render.
using WriteOutput = std::function<bool(const float* interleaved, int64_t frames)>;
// Called now and then with the input frames done so far.
using Progress = std::function<void(int64_t done)>;

struct RenderReport {
    bool completed = false;  // false: the reader or the writer stopped it
    int64_t inputFrames = 0;
    int64_t outputFrames = 0;
    int32_t latencyRemoved = 0;  // the reported latency shifted out of the output
    int64_t clippedSamples = 0;  // output samples at or beyond full scale, both channels
    bool tailCapped = false;     // the effect still sounded after kMaxTailSeconds
};

// Sets rate, block size, program and parameters, resumes, and streams the input through the
// effect. Unless latency is kept, the first initialDelay output samples are dropped, as a
// host's delay compensation does. Unless `sameLength`, silence is fed after the input until the
// output has been quiet for a whole frame, and that tail is kept (the quiet frame is not).
// Memory does not depend on the input's length.
RenderReport render(const Instance& instance, int rate, const RenderSettings& settings,
                    const ReadInput& read, const WriteOutput& write,
                    const Progress& progress = nullptr);

}  // namespace host
}  // namespace quelvar
