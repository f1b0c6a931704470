#pragma once

#include <initializer_list>

namespace QuelvarEffects {

// Each effect uses a host's sample rate only when its whole part is one of the rates it was
// made for. The test compares without converting the rate to an integer, so no value a host
// may send (NaN, an infinity, a rate beyond an int) is ever converted out of range.
inline bool IsSupportedRate(float rate, std::initializer_list<int> supported) {
    for (int whole : supported) {
        const float low = static_cast<float>(whole);
        if (rate >= low && rate < low + 1.0f) return true;
    }
    return false;
}

// The rate an effect works at: the host's when it is supported, else 44100.
inline float SupportedRateOr44100(float rate, std::initializer_list<int> supported) {
    return IsSupportedRate(rate, supported) ? rate : 44100.0f;
}

}  // namespace QuelvarEffects
