#pragma once
// The standard controls the editors place: a value display, a text label, an option menu whose
// list opens inside the editor's own window, and a vertical slider drawn from two bitmaps.
#include "platform/gui/bitmap.h"
#include "platform/gui/color.h"
#include "platform/gui/control.h"
#include "platform/gui/draw_context.h"
#include "platform/gui/font.h"

#include <cstdint>

namespace VSTGUI {

// Style bits of CParamDisplay and its subclasses.
enum CParamDisplayStyle : int32_t {
    kNoFrame = 1 << 1,
    kNoTextStyle = 1 << 2,
    kNoDrawStyle = 1 << 3,
};

// Shows its value as a number (two decimals) on a filled, framed rectangle.
class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    // UI thread, as every setter of this class (fonts are remembered, and forgotten later).
    void setFont(CFontDesc* newFont);
    CFontDesc* getFont() const { return font; }
    void setFontColor(const CColor& c) {
        fontColor = c;
        setDirty();
    }
    CColor getFontColor() const { return fontColor; }
    void setBackColor(const CColor& c) {
        backColor = c;
        setDirty();
    }
    CColor getBackColor() const { return backColor; }
    void setFrameColor(const CColor& c) {
        frameColor = c;
        setDirty();
    }
    CColor getFrameColor() const { return frameColor; }
    void setHoriAlign(CHoriTxtAlign a) {
        horiAlign = a;
        setDirty();
    }
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    void setStyle(int32_t s) {
        style = s;
        setDirty();
    }
    int32_t getStyle() const { return style; }

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CBaseObject* newCopy() const override { return new CParamDisplay(*this); }

protected:
    // Background (bitmap or back colour), frame, then `text` in the font, colour and alignment.
    void drawText(CDrawContext* context, const char* text);

    CFontDesc* font;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign horiAlign = kCenterText;
    int32_t style;
};

// Shows a text instead of its value.
class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, const char* text = nullptr, CBitmap* background = nullptr,
               int32_t style = 0);
    // Copies the text (at most 255 characters); marks the label dirty when it changed.
    virtual void setText(const char* text);
    const char* getText() const { return text; }

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CBaseObject* newCopy() const override { return new CTextLabel(*this); }

protected:
    char text[256] = {};
};

// Shows its current entry; a left click opens the list of entries over the window, inside the
// editor's own frame, and a click on an entry chooses it (beginEdit, valueChanged, endEdit).
// The value is the index of the current entry.
class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, CControlListener* listener, int32_t tag,
                CBitmap* background = nullptr, CBitmap* backgroundWhenOpen = nullptr,
                int32_t style = 0);
    COptionMenu(const COptionMenu& other);

    // Entries of at most 63 characters; at most 64 entries. Answers false when full.
    bool addEntry(const char* text);
    int32_t getNbEntries() const { return entryCount; }
    const char* getEntry(int32_t index) const;
    // UI thread, as setValue: chooses the entry (kept within the entries); no listener call.
    bool setCurrent(int32_t index);
    int32_t getCurrentIndex() const;
    void setValue(float v) override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    CBaseObject* newCopy() const override { return new COptionMenu(*this); }

    // Our own: the open list, null while closed (UI thread).
    CView* getOpenList() const { return openList; }

private:
    friend class OptionMenuList;
    void listClosed() { openList = nullptr; }
    void choose(int32_t index);

    static constexpr int kMaxEntries = 64;
    char entries[kMaxEntries][64] = {};
    int32_t entryCount = 0;
    CView* openList = nullptr;
};

// Style bits of CVerticalSlider.
enum CSliderStyle : int32_t {
    kTop = 1 << 5,     // minimum at the top
    kBottom = 1 << 6,  // minimum at the bottom
};

// A handle bitmap that moves over a background bitmap. `minPos` and `maxPos` are the window
// rows of the handle's top edge at the ends of its travel. A left press on the handle drags it
// from where it was taken; a press elsewhere first centres it on the pointer. The drag is one
// edit, until every button is up; the handle follows while the left button is down.
class CVerticalSlider : public CControl {
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPos,
                    int32_t maxPos, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0), int32_t style = kBottom);
    CVerticalSlider(const CVerticalSlider& other);
    ~CVerticalSlider() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool isTypeOf(const char* name) const override;
    CBaseObject* newCopy() const override { return new CVerticalSlider(*this); }

    // Our own: the handle's top row for the current value.
    double handleTop() const;

private:
    float valueAtHandleTop(double top) const;

    int32_t minPos, maxPos;
    CBitmap* handle;
    CPoint offset;
    int32_t style;
    double grabOffset = 0;
    bool dragging = false;
};

}  // namespace VSTGUI
