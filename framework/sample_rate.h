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

}  // namespace QuelvarEffects
