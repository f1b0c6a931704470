#pragma once

#include <cmath>

namespace QuelvarEffects {

// A parameter value from outside (a host or an editor): a value that is not a number or is
// infinite is refused, any other is held to 0..1. Values already in range pass unchanged.
inline bool AcceptParameterValue(float& value) {
    if (!std::isfinite(value)) return false;
    if (value < 0.0f) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    return true;
}

}  // namespace QuelvarEffects
