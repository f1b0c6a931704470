// Bounded text copies for the widgets' fixed text arrays: a longer text is cut, never spilled.
#pragma once

#include <cstddef>
#include <cstring>

namespace QuelvarEffects {

template <std::size_t N>
void CopyText(char (&to)[N], const char* from) {
    static_assert(N > 0, "room for the final zero");
    std::size_t n = 0;
    if (from)
        while (n + 1 < N && from[n] != '\0') ++n;
    std::memcpy(to, from ? from : "", n);
    to[n] = '\0';
}

}  // namespace QuelvarEffects
