// The Osmalith window's help page, one row a line, ended by "EOF" as the help panel expects.
#pragma once

namespace QuelvarEffects {
namespace Osmalith {

constexpr int kHelpLineCount = 42;
extern const char* const helptext[kHelpLineCount + 1];

}  // namespace Osmalith
}  // namespace QuelvarEffects
