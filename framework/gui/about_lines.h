// The about pages of the whole family. The credits, addresses and year are written once here so
// that every window names the same people; each window keeps its own line layout (two pages of
// eleven lines and one of twelve), whose last line the help panel's "ONLINE SUPPORT" area follows.
#pragma once

#include <cstddef>

namespace QuelvarEffects {

#define QUELVAR_DESIGNER "Halvard Quell"
#define QUELVAR_PORTERS "Ines Marlow and Teo Brandt"
#define QUELVAR_WEBSITE "'www.quelvar.com'"
#define QUELVAR_CONTACT_SITE "'www.quelvar.com/contact'"
#define QUELVAR_RELEASE "v1.5 2026"

// The lines every page carries between the credits and the contact.
#define QUELVAR_ABOUT_MIDDLE \
    "", "", "VST PlugIn Technology by Steinberg", "Powered by fftw (www.fftw.org)", ""

// An eleven-line page whose contact line sends the reader to `whom`.
#define QUELVAR_ELEVEN_LINE_PAGE(whom)                                             \
    {                                                                              \
        "Designed and programmed by " QUELVAR_DESIGNER, QUELVAR_WEBSITE,           \
            "Ported by " QUELVAR_PORTERS, QUELVAR_ABOUT_MIDDLE,                    \
            "To contact the " whom ", go to " QUELVAR_WEBSITE, "", "or click on:", \
    }

// The Osmalith and Wendrick page.
constexpr int kAboutLineCount = 11;
inline const char* const kAboutLines[kAboutLineCount] = QUELVAR_ELEVEN_LINE_PAGE("developer");

// The Veltrane page: the contact goes to the publisher.
constexpr int kPublisherAboutLineCount = 11;
inline const char* const kPublisherAboutLines[kPublisherAboutLineCount] =
    QUELVAR_ELEVEN_LINE_PAGE("publisher");

// The Brasquel and Tarnwick page: the design credit and the contact line each take two lines.
constexpr int kSplitAboutLineCount = 12;
inline const char* const kSplitAboutLines[kSplitAboutLineCount] = {
    "Designed and programmed by", QUELVAR_DESIGNER,     QUELVAR_WEBSITE,
    "Ported by " QUELVAR_PORTERS, QUELVAR_ABOUT_MIDDLE, "To contact the developer, go to",
    QUELVAR_CONTACT_SITE,         "or click on:",
};

// An about page's title, "<Name> v1.5 2026", made at compile time so that it lives as long as
// the program: the help panel keeps the pointer.
template <std::size_t N>
struct AboutTitle {
    static constexpr char kRelease[] = " " QUELVAR_RELEASE;
    char text[N + sizeof kRelease - 1] = {};

    constexpr explicit AboutTitle(const char (&name)[N]) {
        for (std::size_t i = 0; i + 1 < N; ++i) text[i] = name[i];
        for (std::size_t i = 0; i < sizeof kRelease; ++i) text[N - 1 + i] = kRelease[i];
    }
};

#undef QUELVAR_DESIGNER
#undef QUELVAR_PORTERS
#undef QUELVAR_WEBSITE
#undef QUELVAR_CONTACT_SITE
#undef QUELVAR_RELEASE
#undef QUELVAR_ABOUT_MIDDLE
#undef QUELVAR_ELEVEN_LINE_PAGE

}  // namespace QuelvarEffects
