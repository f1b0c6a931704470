#include "host/render.h"

#include <algorithm>

namespace quelvar {
namespace host {

bool checkSettings(const Instance& instance, const RenderSettings& settings, std::string& error) {
    if (settings.program != -1 &&
        (settings.program < 0 || settings.program >= instance.numPrograms())) {
        error = "program " + std::to_string(settings.program) + " is out of range: the plug-in has " +
                std::to_string(instance.numPrograms()) + " programs (0.." +
                std::to_string(instance.numPrograms() - 1) + ")";
        return false;
    }
    for (const auto& parameter : settings.parameters) {
        if (parameter.first < 0 || parameter.first >= instance.numParams()) {
            error = "unknown parameter index " + std::to_string(parameter.first) +
                    ": the plug-in has " + std::to_string(instance.numParams()) + " parameters (0.." +
                    std::to_string(instance.numParams() - 1) + ")";
            return false;
        }
    }
    return true;
}

StereoSignal render(const Instance& instance, const StereoSignal& input,
                    const RenderSettings& settings, const Progress& progress) {
    instance.setSampleRate(static_cast<float>(input.rate));
    instance.setBlockSize(settings.blockSize);
    if (settings.program >= 0) instance.setProgram(settings.program);
    for (const auto& parameter : settings.parameters)
        instance.setParameter(parameter.first, parameter.second);
    instance.resume();

    // Read after resume: an effect whose latency follows its settings has settled it by now.
    const int64_t delay = settings.keepLatency ? 0 : std::max<int32_t>(0, instance.initialDelay());
    const auto frames = static_cast<int64_t>(input.frames());
    const int64_t total = frames + delay;

    StereoSignal output;
    output.rate = input.rate;
    output.left.assign(static_cast<size_t>(frames), 0.0f);
    output.right.assign(static_cast<size_t>(frames), 0.0f);

    std::vector<float> inLeft(static_cast<size_t>(settings.blockSize));
    std::vector<float> inRight(inLeft.size());
    std::vector<float> outLeft(inLeft.size());
    std::vector<float> outRight(inLeft.size());
    for (int64_t done = 0; done < total;) {
        const auto length = static_cast<int32_t>(std::min<int64_t>(settings.blockSize, total - done));
        for (int32_t i = 0; i < length; ++i) {
            const int64_t at = done + i;
            inLeft[i] = at < frames ? input.left[at] : 0.0f;
            inRight[i] = at < frames ? input.right[at] : 0.0f;
        }
        float* in[2] = {inLeft.data(), inRight.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        instance.processReplacing(in, out, length);
        for (int32_t i = 0; i < length; ++i) {
            const int64_t at = done + i - delay;
            if (at < 0) continue;
            output.left[at] = outLeft[i];
            output.right[at] = outRight[i];
        }
        done += length;
        if (progress) progress(done, total);
    }
    instance.suspend();
    return output;
}

}  // namespace host
}  // namespace quelvar
