// The Wendrick window's help page, one row a line, ended by "EOF" as the help panel expects.
#pragma once

namespace QuelvarEffects {
namespace Wendrick {

constexpr int kHelpLineCount = 32;
extern const char* const helptext[kHelpLineCount + 1];

}  // namespace Wendrick
}  // namespace QuelvarEffects
