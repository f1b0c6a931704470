/*
 * Checks and applies an effect's program and parameters, then streams input through it block by
 * block. The loop reads a block, zero-pads it, processes it, and stages its output. Output frames
 * fall into three cases: frames inside the reported latency are dropped, frames past the input end
 * the render when a length or tail limit applies, and the rest are staged. A trailing quiet run
 * past the input is held back, not written. The render stops on a whole quiet frame, the tail cap,
 * or a failed read or write. It always suspends the effect before returning.
 */
#include "host/render.h"

#include <algorithm>
#include <cmath>

namespace quelvar {
namespace host {

bool checkSettings(const Instance& instance, const EffectSettings& settings, std::string& error) {
    // -1 is the one negative value allowed, since it means the effect keeps its own program.
    if (settings.program != -1 &&
        (settings.program < 0 || settings.program >= instance.numPrograms())) {
        error = "program " + std::to_string(settings.program) +
                " is out of range: the plug-in has " + std::to_string(instance.numPrograms()) +
                " programs (0.." + std::to_string(instance.numPrograms() - 1) + ")";
        return false;
    }
    // Indices are only range-checked: duplicates pass, and applySettings then applies them in
    // order, so the last one wins.
    for (const auto& parameter : settings.parameters) {
        if (parameter.first < 0 || parameter.first >= instance.numParams()) {
            error = "unknown parameter index " + std::to_string(parameter.first) +
                    ": the plug-in has " + std::to_string(instance.numParams()) +
                    " parameters (0.." + std::to_string(instance.numParams() - 1) + ")";
            return false;
        }
    }
    return true;
}

void applySettings(const Instance& instance, const EffectSettings& settings) {
    // Skipping -1 keeps the program, and parameters set afterwards override it.
    if (settings.program >= 0) instance.setProgram(settings.program);
    for (const auto& parameter : settings.parameters)
        instance.setParameter(parameter.first, parameter.second);
}

RenderReport render(const Instance& instance, int rate, const RenderSettings& settings,
                    const ReadInput& read, const WriteOutput& write, const Progress& progress) {
    instance.setSampleRate(static_cast<float>(rate));
    instance.setBlockSize(settings.blockSize);
    applySettings(instance, settings);
    instance.resume();

    RenderReport report;
    // Read after resume: an effect whose latency follows its settings has settled it by now.
    const int64_t delay = settings.keepLatency ? 0 : std::max<int32_t>(0, instance.initialDelay());
    report.latencyRemoved = static_cast<int32_t>(delay);
    // At 48000 Hz the tail may run to 1,440,000 frames past the input.
    const auto maxTail = static_cast<int64_t>(kMaxTailSeconds * rate);
    const auto block = static_cast<size_t>(settings.blockSize);

    std::vector<float> inLeft(block), inRight(block), outLeft(block), outRight(block);
    // Output waiting to be written: the current block, plus the quiet run at the end of the
    // tail that is held back in case it turns out to be the end.
    std::vector<float> staged(2 * (block + kQuietFrame));
    size_t stagedFrames = 0;
    int64_t quietRun = 0;  // trailing staged frames that are quiet and past the input's end

    bool inputEnded = false;
    int64_t produced = 0;  // effect output frames so far, latency included
    bool done = false;
    while (!done) {
        int64_t got = 0;
        if (!inputEnded) {
            got = read(inLeft.data(), inRight.data(), static_cast<int64_t>(block));
            // A failed read leaves completed false, and the effect is still suspended below.
            if (got < 0) break;
            report.inputFrames += got;
            // A short read marks the end. An input that is an exact multiple of the block ends on
            // the next read, which returns 0.
            inputEnded = got < static_cast<int64_t>(block);
        }
        // After the input ends, got stays 0, so the whole block is silence, which lets the effect
        // ring out.
        std::fill(inLeft.begin() + got, inLeft.end(), 0.0f);
        std::fill(inRight.begin() + got, inRight.end(), 0.0f);
        float* in[2] = {inLeft.data(), inRight.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        instance.processReplacing(in, out, static_cast<int32_t>(block));

        for (size_t i = 0; i < block && !done; ++i) {
            // With a delay of 64, the first 64 frames the effect produces are skipped, and frame
            // 64 lands at position 0.
            const int64_t at = produced++ - delay;  // position in the output file
            if (at < 0) continue;
            const bool pastInput = inputEnded && at >= report.inputFrames;
            // With sameLength, the render stops at the first frame past the input. Otherwise it
            // stops once the tail reaches maxTail frames.
            if (pastInput && (settings.sameLength || at - report.inputFrames >= maxTail)) {
                report.tailCapped = !settings.sameLength;
                done = true;
                break;
            }
            staged[2 * stagedFrames] = outLeft[i];
            staged[2 * stagedFrames + 1] = outRight[i];
            ++stagedFrames;
            const bool quiet =
                std::fabs(outLeft[i]) < kQuietLevel && std::fabs(outRight[i]) < kQuietLevel;
            // Any loud frame, or any frame still inside the input, resets the run. Only quiet tail
            // frames count.
            quietRun = pastInput && quiet ? quietRun + 1 : 0;
            // The loop ends here with quietRun equal to kQuietFrame. All of these frames stay
            // held, so the whole quiet frame is left out of the output.
            if (quietRun >= kQuietFrame) done = true;
        }
        // Hold back the quiet run; at the end it is dropped.
        const size_t ready = stagedFrames - static_cast<size_t>(quietRun);
        if (ready > 0 || done) {
            // Clipping is counted on written frames only. Held quiet frames are below kQuietLevel,
            // so they could never count.
            for (size_t i = 0; i < 2 * ready; ++i)
                if (!(std::fabs(staged[i]) < 1.0f)) ++report.clippedSamples;
            // A failed write stops the render with completed false, and those frames are not
            // counted as output.
            if (ready > 0 && !write(staged.data(), static_cast<int64_t>(ready))) break;
            report.outputFrames += static_cast<int64_t>(ready);
            // Moves the held quiet run to the front so the next block is staged after it.
            std::copy(staged.begin() + 2 * ready, staged.begin() + 2 * stagedFrames,
                      staged.begin());
            stagedFrames -= ready;
        }
        // Progress stops once the input has ended, since the tail adds no input frames.
        if (progress && !inputEnded) progress(report.inputFrames);
        if (done) report.completed = true;
    }
    instance.suspend();
    return report;
}

}  // namespace host
}  // namespace quelvar
