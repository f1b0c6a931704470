// The about page that the Osmalith and Wendrick windows share: eleven lines, the last of which
// the help panel's "ONLINE SUPPORT" area follows.
#pragma once

namespace QuelvarEffects {

constexpr int kAboutLineCount = 11;
inline const char* const kAboutLines[kAboutLineCount] = {
    "Designed and programmed by Mara Ellwood",
    "'www.quelvar.com'",
    "Ported to Linux by Tobias Renk and Ilse Varga",
    "",
    "",
    "VST PlugIn Technology by Steinberg",
    "Powered by fftw (www.fftw.org)",
    "",
    "To contact the developer, go to 'www.quelvar.com'",
    "",
    "or click on:",
};

}  // namespace QuelvarEffects
