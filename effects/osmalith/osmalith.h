// Osmalith: resonances built from the input. Every partial rings again at two to seventeen
// times its frequency, shaped by a level curve over those sixteen stages, by an attack that
// ramps in over a running mean of its magnitude and by a decay of what was produced, mixed
// with the dry signal. Render Level chooses 2, 4, 8 or 16 analysis frames per 1024 samples.
#pragma once

#include <cstdint>

#include "effects/osmalith/parameters.h"
#include "effects/osmalith/resonance_vocoder.h"
#include "framework/program_bank.h"

namespace QuelvarEffects {
namespace Osmalith {

class BaseDLL : public ProgramBankEffect<Program, kNumParams> {
public:
    explicit BaseDLL(vst::HostCallback host);

    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;

    void process(float** inputs, float** outputs, int32_t frames) override;

    // Level of stage h for the current values, for views that draw the curve.
    float CalcVolScaleFactor(int h) const;

    // Lowers Render Level one step when fewer than seven eighths of a second's samples arrived
    // in the last whole second. It changes a parameter and tells the host, so it belongs on a
    // host thread; nothing calls it.
    void CheckForDropout(int64_t samples);

protected:
    void ParameterChanged(int32_t index, float previous, float value) override;
    void startBlock() override;
    void RestartStream() override;

private:
    // Brings the stream in line with the current values: a new overlap count restarts it, a new
    // attack length (Attack Time, overlap count or rate) resizes the running means. Runs at the
    // start of a block on the audio thread.
    void PollFFTParameterChange();
    // Restarts the stream at the given overlap count.
    void ResetStream(int overlaps);

    std::atomic<float> guardedRate{44100.0f};
    ResonanceVocoder vocoder;
    // Wall-clock second and samples counted since, for CheckForDropout.
    int dropoutTime = 0;
    int dropoutSamples = 0;
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
