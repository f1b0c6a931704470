/*
 * Holds font descriptions whose family is copied into a fixed 64-byte buffer, and defines the
 * process-wide standard fonts as static objects exposed through constant pointers.
 */
#include "platform/gui/font.h"

#include <cstring>

namespace VSTGUI {

CFontDesc::CFontDesc(const char* family, double size, int32_t style) : size(size), style(style) {
    setName(family);
}

void CFontDesc::setName(const char* family) {
    // A null family becomes "sans-serif". strncpy leaves the string unterminated when it
    // truncates, so the next line ends it: a 70-character name keeps its first 63.
    std::strncpy(name, family ? family : "sans-serif", sizeof name - 1);
    name[sizeof name - 1] = 0;
}

bool CFontDesc::isTypeOf(const char* n) const {
    // Answers for its own class name, then defers to the base class for ancestor names.
    return std::strcmp(n, "CFontDesc") == 0 || CBaseObject::isTypeOf(n);
}

namespace {
// Each holds the reference of its global for the life of the process.
CFontDesc systemFont("Nimbus Sans", 12);
CFontDesc veryBigFont("Nimbus Sans", 18);
CFontDesc bigFont("Nimbus Sans", 12);
CFontDesc normalFont("Nimbus Sans", 11);
CFontDesc smallFont("Nimbus Sans Narrow", 10);
CFontDesc verySmallFont("Nimbus Sans", 9);
}  // namespace

CFontDesc* const kSystemFont = &systemFont;
CFontDesc* const kNormalFontVeryBig = &veryBigFont;
CFontDesc* const kNormalFontBig = &bigFont;
CFontDesc* const kNormalFont = &normalFont;
CFontDesc* const kNormalFontSmall = &smallFont;
CFontDesc* const kNormalFontVerySmall = &verySmallFont;

}  // namespace VSTGUI
