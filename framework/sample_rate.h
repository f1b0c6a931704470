#pragma once

namespace QuelvarEffects {

// The host rates every effect uses as they are, in ascending order: the standard rates hosts
// run, and 98200, which the effects have always listed. Any other rate, and anything that is no
// rate at all (0, negative, NaN, infinite), counts as 44100. Lengths the effects size for the
// longest time they keep are sized for the highest rate.
inline constexpr int kSupportedRates[] = {8000,  11025, 16000, 22050, 32000,  44100, 48000,
                                          64000, 88200, 96000, 98200, 176400, 192000};
inline constexpr int kHighestSupportedRate =
    kSupportedRates[sizeof kSupportedRates / sizeof kSupportedRates[0] - 1];
inline constexpr float kFallbackRate = 44100.0f;

// True when the rate's whole part is a supported rate. The test compares without converting
// the rate to an integer, so no value a host may send (NaN, an infinity, a rate beyond an
// int) is ever converted out of range.
inline bool IsSupportedRate(float rate) {
    for (int whole : kSupportedRates) {
        const float low = static_cast<float>(whole);
        if (rate >= low && rate < low + 1.0f) return true;
    }
    return false;
}

// The rate an effect works at: the host's when it is supported, else 44100.
inline float SupportedRateOr44100(float rate) {
    return IsSupportedRate(rate) ? rate : kFallbackRate;
}

}  // namespace QuelvarEffects
