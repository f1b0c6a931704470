// Running a whole signal through one effect instance the way a host plays a track: settings
// first, then resume, then the signal in host blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/audio_file.h"
#include "host/vst_host.h"

namespace quelvar {
namespace host {

struct RenderSettings {
    int32_t program = -1;                            // -1 keeps the effect's own
    std::vector<std::pair<int32_t, float>> parameters;  // applied in order, after the program
    int32_t blockSize = 512;
    // Keep the reported latency in the output instead of shifting it out.
    bool keepLatency = false;
};

// Checks what only the loaded effect can tell: parameter indices and the program number.
bool checkSettings(const Instance& instance, const RenderSettings& settings, std::string& error);

// Called now and then with the frames done so far and the total.
using Progress = std::function<void(int64_t done, int64_t total)>;

// Sets rate, block size, program and parameters, resumes, and runs `input` through the effect.
// The output has the input's length. Unless latency is kept, the first initialDelay output
// samples are dropped and as many zeros are fed after the input, so the result lines up with
// the input as a host with delay compensation would play it.
StereoSignal render(const Instance& instance, const StereoSignal& input,
                    const RenderSettings& settings, const Progress& progress = nullptr);

}  // namespace host
}  // namespace quelvar
