// The signal path of Osmalith: per channel the shared phase vocoder finds each bin's true
// frequency; here its magnitude is shaped with the attack response, every partial is copied to
// 2..17 times its frequency at the sixteen stage levels, and what was made is held in a
// decaying spectrum before the vocoder resynthesises it. Output = resonance * wet + dry input,
// held to -1..1, one frame (1024 samples) after its input at every overlap count.
#pragma once

#include <cstdint>

#include "effects/osmalith/parameters.h"
#include "framework/phase_vocoder.h"
#include "framework/rolling_average_bank.h"

namespace QuelvarEffects {
namespace Osmalith {

// The sixteen stage levels, recomputed only when Home, Spread or Shape changed.
class StageLevels {
public:
    const float* Update(float home, float spread, float shape);

private:
    float levels[kNumStages] = {};
    float home = 0.0f, spread = 0.0f, shape = 0.0f;
    bool valid = false;
};

class ResonanceVocoder {
public:
    ResonanceVocoder();

    // Clears the stream: rings, spectra, phases, the held spectrum and the accumulators; the
    // running means become `attackLength` zeros. The next block starts a new stream, whose
    // first 1024 output samples are silent.
    void Reset(int overlaps, int attackLength);
    // Sets every running mean's length (1..2048 frames), keeping each bin's mean. A stream that
    // has begun reaches the new length over the next frames, a few rows a frame, so that even
    // a jump across the whole range adds only part of a frame's work to any block.
    void SetAvgMagnSizes(int length);

    int overlaps() const { return overlapCount; }
    int attackLength() const { return avgLength; }

    // Audio thread: n samples of both channels. `in` are the effect's own copies, so `out` may
    // be the host's input buffers.
    void process(float* const* in, float** out, int32_t n, const CurrentValues& values, float rate);

private:
    // What one call reads once; the stage levels and the dry gain are read at every frame.
    struct CallSettings {
        VocoderGeometry geometry;
        float decay;
        float decayLevel;
        float attackLevel;
        float attackComplement;
        float wetScale;
    };

    // One channel: the vocoder and what Osmalith keeps beside it.
    struct Channel {
        Channel() : magnAverages(kBins - 1) {}
        PhaseVocoderChannel vocoder;
        RollingAverageBank magnAverages;  // lane j follows bin j + 1
        float averages[kBins] = {};
        float shapedMagn[kBins] = {};  // the attack response; bin 0 stays 0
        float heldFreq[kBins] = {};
        float heldMagn[kBins] = {};
    };

    CallSettings Settings(const CurrentValues& values, float rate) const;
    void RunFrame(const CallSettings& call, const CurrentValues& values);
    void ShapeAttack(Channel& c, const CallSettings& call);
    void CopyHarmonics(Channel& c, const float* stageLevels);
    void Hold(Channel& c, const CallSettings& call);

    Channel channel[2];
    StageLevels stages;
    int overlapCount = 4;
    int avgLength = 0;
    int64_t writePos = 0;  // 0: no sample since the last reset
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
