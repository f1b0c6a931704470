// The transient/stable split of one analysis frame. Every bin's mid magnitude (the mean of its
// left and right magnitudes) is compared with its own running mean over the last frames: what
// rises above that mean is transient, the rest is stable. Each bin keeps its phase and is scaled
// by the two parts' level and pan gains.
#pragma once

#include <fftw3.h>

#include "framework/rolling_average_bank.h"
#include "framework/sample_rate.h"

namespace QuelvarEffects {
namespace Tarnwick {

// Parameter values (0..1) as one frame reads them.
struct SplitSettings {
    float transientLevel;
    float stableLevel;
    float transientPan;
    float stablePan;
    float transitionBias;
};

// Sums of bin magnitudes per channel (0 left, 1 right) of one frame: the input, and what each
// part contributes after its level and pan.
struct PartLevels {
    float input[2] = {0.0f, 0.0f};
    float transient[2] = {0.0f, 0.0f};
    float stable[2] = {0.0f, 0.0f};
};

class Splitter {
public:
    static constexpr int kBins = 513;      // bins of a 1024-point real transform
    static constexpr int kAveraged = 512;  // bins 1..511 have a running mean
    // The longest running mean, in frames: half a second at the highest rate, in whole hops of
    // 512 samples.
    static constexpr int kLongestAverage = kHighestSupportedRate / 2 / 512;

    Splitter();

    // Resizes every running mean when the length differs: a longer window is padded with its
    // current mean, a shorter one drops its oldest frames, so the history carries over. The
    // resize is made, in the order asked, as the next frame starts: a host block that carries
    // no frame, most of them at short block sizes, then pays nothing for a length change.
    void SetAverageLength(int frames);

    // Writes all bins of both output spectra from the input spectra and rolls this frame's mid
    // magnitudes into the running means. The edge bins (DC and Nyquist) come out as zero.
    void SpectralGenerate(const fftwf_complex* const in[2], fftwf_complex* const out[2],
                          const SplitSettings& settings);
    // The level sums of the frame last split, given the settings it was split with. Kept out
    // of the split itself, since only meters on screen need them.
    PartLevels LastFrameLevels(const SplitSettings& settings) const;

private:
    // One running mean per bin 1..511 (lane k - 1), all resized and rolled together.
    RollingAverageBank averages{kAveraged - 1, kLongestAverage};
    int length = 0;  // frames the running means span; 0 until the first length is given
    // Lengths asked for since the last frame, oldest first. Each resize keeps what the one
    // before left, so all are made, not only the last. Should a host send more changes between
    // two frames than there is room for, the ones held are made at once.
    static constexpr int kMaxPending = 8;
    int pendingLengths[kMaxPending];
    int pendingCount = 0;
    void ApplyPendingLengths();
    // Scratch of one frame, bins 1..511. The per-bin steps run as separate passes so that the
    // ones free of the running means and of running sums vectorise.
    float leftMagnitude[kAveraged];
    float rightMagnitude[kAveraged];
    float midMagnitude[kAveraged];
    float mean[kAveraged];
    float stableShare[kAveraged];
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
