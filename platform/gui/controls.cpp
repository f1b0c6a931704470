/*
 * Implements the standard controls. CParamDisplay holds one reference to its font and draws
 * background, frame and text. CTextLabel and COptionMenu reuse its drawText. A left press on a
 * COptionMenu adds an OptionMenuList view to the frame as its modal view. The list keeps the menu
 * alive and clears the menu's openList pointer when it is destroyed. Choosing an entry closes the
 * list first, then runs beginEdit, valueChanged and endEdit. CVerticalSlider maps its value to the
 * handle's top row and maps the pointer back to a value while a drag lasts.
 */
#include "platform/gui/controls.h"

#include "platform/gui/frame.h"
#include "platform/gui/offscreen_context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace VSTGUI {

// ---- CParamDisplay

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), font(kNormalFont), style(style) {
    // The display takes its own reference to the shared default font, and the destructor drops it.
    font->remember();
}

CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other),
      font(other.font),
      fontColor(other.fontColor),
      backColor(other.backColor),
      frameColor(other.frameColor),
      horiAlign(other.horiAlign),
      style(other.style) {
    // The copy shares the font pointer, so it needs a reference of its own.
    font->remember();
}

CParamDisplay::~CParamDisplay() { font->forget(); }

void CParamDisplay::setFont(CFontDesc* newFont) {
    if (!newFont) return;
    // Remembering before forgetting matters when newFont is the current font: the other order
    // could delete it at a count of zero.
    newFont->remember();
    font->forget();
    font = newFont;
    setDirty();
}

void CParamDisplay::drawText(CDrawContext* context, const char* text) {
    // kNoDrawStyle skips both background and frame, while kNoFrame skips only the frame. A null
    // text, such as an option menu with no entries, draws no text.
    if (!(style & kNoDrawStyle)) {
        if (background) {
            background->draw(context, size);
        } else {
            context->setFillColor(backColor);
            context->drawRect(size, kDrawFilled);
        }
        if (!(style & kNoFrame)) {
            context->setFrameColor(frameColor);
            context->drawRect(size, kDrawStroked);
        }
    }
    if (!(style & kNoTextStyle) && text) {
        context->setFont(font);
        context->setFontColor(fontColor);
        context->drawString(text, size, horiAlign, true);
    }
}

void CParamDisplay::draw(CDrawContext* context) {
    char text[32];
    // For example, a value of 0.5 shows as "0.50".
    std::snprintf(text, sizeof text, "%.2f", value);
    drawText(context, text);
    setDirty(false);
}

bool CParamDisplay::isTypeOf(const char* name) const {
    return std::strcmp(name, "CParamDisplay") == 0 || CControl::isTypeOf(name);
}

// ---- CTextLabel

CTextLabel::CTextLabel(const CRect& size, const char* initial, CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style) {
    setText(initial);
}

void CTextLabel::setText(const char* newText) {
    char copy[sizeof text];
    // Null becomes an empty string, and longer text is cut to 255 characters. The label is marked
    // dirty only when the text differs.
    std::snprintf(copy, sizeof copy, "%s", newText ? newText : "");
    if (std::strcmp(copy, text) != 0) {
        std::memcpy(text, copy, sizeof text);
        setDirty(true);
    }
}

void CTextLabel::draw(CDrawContext* context) {
    drawText(context, text);
    setDirty(false);
}

bool CTextLabel::isTypeOf(const char* name) const {
    return std::strcmp(name, "CTextLabel") == 0 || CParamDisplay::isTypeOf(name);
}

// ---- COptionMenu and its open list

// The open list of a menu: the topmost view of the frame, which takes every mouse event while
// it is open. Choosing an entry or clicking outside closes it.
class OptionMenuList : public CView {
public:
    OptionMenuList(COptionMenu* menu, const CRect& size, double rowHeight)
        : CView(size), menu(menu), rowHeight(rowHeight) {
        // The reference keeps the menu alive while the list is open, even if the menu leaves the
        // frame.
        menu->remember();
    }
    ~OptionMenuList() override {
        // listClosed must come before forget, which may delete the menu.
        menu->listClosed();
        menu->forget();
    }

    void draw(CDrawContext* context) override {
        context->setFillColor(menu->getBackColor());
        context->drawRect(size, kDrawFilled);
        context->setFont(menu->getFont());
        for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
            CRect row = rowRect(i);
            bool lit = i == hovered;
            // The hovered row is drawn inverted: a font-colour fill with text in the back colour.
            if (lit) {
                context->setFillColor(menu->getFontColor());
                context->drawRect(row, kDrawFilled);
            }
            context->setFontColor(lit ? menu->getBackColor() : menu->getFontColor());
            CRect textRect = row;
            textRect.inset(6, 0);
            context->drawString(menu->getEntry(i), textRect, kLeftText, true);
        }
        context->setFrameColor(menu->getFontColor());
        context->drawRect(size, kDrawStroked);
        setDirty(false);
    }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override {
        int32_t row = rowAt(where);
        // A left press on a row chooses it if the menu is still attached, and a press outside the
        // rows closes the list. Any other press on a row is swallowed.
        if (row >= 0 && buttons.isLeftButton() && menu->isAttached())
            menu->choose(row);
        else if (row < 0)
            close();
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override {
        int32_t row = rowAt(where);
        if (row != hovered) {
            hovered = row;
            setDirty(true);
        }
        // A drag over any row arms onMouseUp, so that press, drag and release chooses an entry.
        if (row >= 0) dragged = true;
        return kMouseEventHandled;
    }
    // A press on the menu, a drag into the list and a release on an entry chooses it too.
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override {
        int32_t row = rowAt(where);
        if (dragged && row >= 0 && menu->isAttached()) menu->choose(row);
        return kMouseEventHandled;
    }

    void close() {
        if (CFrame* frame = getFrame()) {
            // The modal view is cleared first, so the frame stops sending every event to this
            // list.
            frame->setModalView(nullptr);
            frame->removeView(this, true);
        }
    }

private:
    CRect rowRect(int32_t i) const {
        // Rows start 1 pixel inside the border. For example, with top 100 and rowHeight 18, row 2
        // spans 137 to 155.
        return CRect(size.left + 1, size.top + 1 + i * rowHeight, size.right - 1,
                     size.top + 1 + (i + 1) * rowHeight);
    }
    int32_t rowAt(const CPoint& p) const {
        if (!size.pointInside(p)) return -1;
        // For example, y 140 with top 100 and rowHeight 18 gives floor(39 / 18) = 2. Points in the
        // border above the rows, or below the last row, give -1.
        int32_t row = static_cast<int32_t>(std::floor((p.y - size.top - 1) / rowHeight));
        return row >= 0 && row < menu->getNbEntries() ? row : -1;
    }

    COptionMenu* menu;
    double rowHeight;
    int32_t hovered = -1;
    bool dragged = false;
};

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int32_t tag,
                         CBitmap* background, CBitmap*, int32_t style)
    : CParamDisplay(size, background, style) {
    setListener(listener);
    setTag(tag);
    // With no entries the value range is 0..0, and addEntry raises vmax to the last index.
    vmax = 0;
}

COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other), entryCount(other.entryCount) {
    // openList is not copied, so a copy starts closed.
    std::memcpy(entries, other.entries, sizeof entries);
}

bool COptionMenu::addEntry(const char* text) {
    if (entryCount >= kMaxEntries) return false;
    std::snprintf(entries[entryCount], sizeof entries[0], "%s", text ? text : "");
    ++entryCount;
    vmax = static_cast<float>(entryCount - 1);
    setDirty(true);
    return true;
}

const char* COptionMenu::getEntry(int32_t index) const {
    return index >= 0 && index < entryCount ? entries[index] : nullptr;
}

// For example, 2.7 becomes 2, and NaN becomes 0 before CControl clamps it to 0..vmax.
void COptionMenu::setValue(float v) { CControl::setValue(std::isnan(v) ? 0.f : std::floor(v)); }

bool COptionMenu::setCurrent(int32_t index) {
    if (entryCount == 0) return false;
    // For example, with 4 entries, -3 selects 0 and 10 selects 3.
    setValue(static_cast<float>(std::clamp(index, 0, entryCount - 1)));
    return true;
}

int32_t COptionMenu::getCurrentIndex() const {
    if (entryCount == 0) return -1;
    // The value field can hold an out-of-range value; for example, 5 with 3 entries reads as index
    // 2.
    return std::clamp(static_cast<int32_t>(value), 0, entryCount - 1);
}

void COptionMenu::draw(CDrawContext* context) {
    drawText(context, getEntry(getCurrentIndex()));
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons) {
    CFrame* frame = getFrame();
    if (!buttons.isLeftButton() || !frame || entryCount == 0) return kMouseEventNotHandled;
    // A press while the list is open is taken but does nothing.
    if (openList) return kMouseEventHandled;
    // Rows a little taller than the font; the list as wide as the menu or its longest entry.
    double rowHeight = std::ceil(font->getSize()) + 6;
    double width = size.getWidth();
    {
        COffscreenContext* measure = COffscreenContext::create(nullptr, 1, 1);
        measure->setFont(font);
        for (int32_t i = 0; i < entryCount; ++i)
            width = std::max(width, std::ceil(measure->getStringWidth(entries[i])) + 14);
        measure->forget();
    }
    double height = rowHeight * entryCount + 2;
    const CRect& window = frame->getViewSize();
    CRect list(size.left, size.bottom, size.left + width, size.bottom + height);
    // A list that runs past the window bottom moves above the menu. Then top, right and left are
    // pulled inside the window in that order, so top and left win when the list is larger than the
    // window. For example, a menu at rows 260 to 280 with a 74-pixel list in a window ending at
    // 300 gets a list at 186 to 260.
    if (list.bottom > window.bottom) list.offset(0, size.top - height - list.top);
    if (list.top < window.top) list.offset(0, window.top - list.top);
    if (list.right > window.right) list.offset(window.right - list.right, 0);
    if (list.left < window.left) list.offset(window.left - list.left, 0);
    auto* view = new OptionMenuList(this, list, rowHeight);
    // Recording the list lets a second press be ignored and lets choose close it.
    openList = view;
    frame->addView(view);
    frame->setModalView(view);
    return kMouseEventHandled;
}

void COptionMenu::choose(int32_t index) {
    // Close first: the listener may rebuild the window.
    remember();
    if (auto* list = static_cast<OptionMenuList*>(openList)) list->close();
    // setCurrent calls no listener, so valueChanged reports the choice, inside one begin/end edit.
    beginEdit();
    setCurrent(index);
    valueChanged();
    endEdit();
    forget();
}

bool COptionMenu::isTypeOf(const char* name) const {
    return std::strcmp(name, "COptionMenu") == 0 || CParamDisplay::isTypeOf(name);
}

// ---- CVerticalSlider

CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag,
                                 int32_t minPos, int32_t maxPos, CBitmap* handle,
                                 CBitmap* background, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, background),
      minPos(minPos),
      maxPos(maxPos),
      handle(handle),
      offset(offset),
      style(style) {
    if (handle) handle->remember();
}

CVerticalSlider::CVerticalSlider(const CVerticalSlider& other)
    : CControl(other),
      minPos(other.minPos),
      maxPos(other.maxPos),
      handle(other.handle),
      offset(other.offset),
      style(other.style) {
    if (handle) handle->remember();
}

CVerticalSlider::~CVerticalSlider() {
    if (handle) handle->forget();
}

double CVerticalSlider::handleTop() const {
    double range = vmax - vmin;
    // For example, with value 0.25 in 0..1, minPos 20 and maxPos 120, the top is 95 under kBottom
    // or 45 under kTop. An empty range puts the handle at the minimum end.
    double unit = range > 0 ? (value - vmin) / range : 0;
    unit = std::clamp(unit, 0.0, 1.0);
    double travel = maxPos - minPos;
    return std::round((style & kTop) ? minPos + unit * travel : maxPos - unit * travel);
}

float CVerticalSlider::valueAtHandleTop(double top) const {
    double travel = maxPos - minPos;
    // This inverts handleTop: top 95 under kBottom gives 0.25. Tops outside the travel are clamped
    // to it, and zero travel gives vmin.
    double unit = travel != 0 ? ((style & kTop) ? top - minPos : maxPos - top) / travel : 0;
    unit = std::clamp(unit, 0.0, 1.0);
    return static_cast<float>(vmin + unit * (vmax - vmin));
}

void CVerticalSlider::draw(CDrawContext* context) {
    if (background) background->draw(context, size, offset);
    if (handle) {
        // The handle is centred across the slider and placed on a whole pixel.
        double x = std::floor(size.left + (size.getWidth() - handle->getWidth()) / 2);
        double top = handleTop();
        handle->draw(context, CRect(x, top, x + handle->getWidth(), top + handle->getHeight()));
    }
    setDirty(false);
}

CMouseEventResult CVerticalSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (dragging || !buttons.isLeftButton()) return kMouseEventNotHandled;
    double top = handleTop();
    double handleHeight = handle ? handle->getHeight() : 0;
    bool onHandle = where.y >= top && where.y < top + handleHeight;
    // For example, with the handle top at 95 and a height of 20, a press at y 150 gives an offset
    // of 10, so the top moves to 140, centring the handle on the pointer.
    grabOffset = onHandle ? where.y - top : handleHeight / 2;
    dragging = true;
    beginEdit();
    // The press moves the handle at once, as a move would.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CVerticalSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!dragging) return kMouseEventNotHandled;
    if (buttons & kLButton) {
        float v = valueAtHandleTop(where.y - grabOffset);
        // Comparing first avoids listener calls when the value has not changed.
        if (v != value) {
            setValue(v);
            valueChanged();
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSlider::onMouseUp(CPoint&, const CButtonState&) {
    if (!dragging) return kMouseEventNotHandled;
    dragging = false;
    // This ends the edit begun in onMouseDown.
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSlider::onMouseCancel() {
    // Clearing the drag before the base ends the edit makes later moves be ignored.
    dragging = false;
    return CControl::onMouseCancel();
}

bool CVerticalSlider::isTypeOf(const char* name) const {
    return std::strcmp(name, "CVerticalSlider") == 0 || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
