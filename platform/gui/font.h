#pragma once
// Font descriptions: a family name, a size in pixels and a style. Drawing looks the family up
// through fontconfig; a family that is not installed falls back to the system's sans face.
#include "platform/gui/base_object.h"

#include <cstdint>

namespace VSTGUI {

enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
};

class CFontDesc : public CBaseObject {
public:
    CFontDesc(const char* name = "Nimbus Sans", double size = 11, int32_t style = kNormalFace);
    const char* getName() const { return name; }
    double getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(const char* newName);
    void setSize(double newSize) { size = newSize; }
    void setStyle(int32_t newStyle) { style = newStyle; }
    bool isTypeOf(const char* n) const override;

private:
    char name[64] = {};
    double size;
    int32_t style;
};

// The standard fonts. They live for the whole process; remembering or forgetting them is
// harmless. Sizes are chosen so every text the editors draw fits the widths they give it.
extern CFontDesc* const kSystemFont;           // Nimbus Sans 12
extern CFontDesc* const kNormalFontVeryBig;    // Nimbus Sans 18
extern CFontDesc* const kNormalFontBig;        // Nimbus Sans 12
extern CFontDesc* const kNormalFont;           // Nimbus Sans 11
extern CFontDesc* const kNormalFontSmall;      // Nimbus Sans Narrow 10
extern CFontDesc* const kNormalFontVerySmall;  // Nimbus Sans 9

}  // namespace VSTGUI
