/*
 * A control drawn either as a 100 x 20 header with HELP and About... buttons or, once opened, as a
 * full panel showing a scrolling help text or an about page. Mouse moves set hover flags for the
 * header areas, and presses act on those flags together with the press point. Opening takes the
 * grouper's group 0 out of the frame, and closing puts it back.
 */
#include "framework/gui/help.h"

#include <cmath>
#include <cstring>

#include "framework/gui/control_grouper.h"
#include "framework/gui/drawing.h"
#include "framework/utilities.h"

namespace QuelvarEffects {

using namespace VSTGUI;

namespace {

// headerRect covers these pixels at the panel's top right. InHeader and onMouseMoved use the same
// numbers, splitting the header in halves while closed and in thirds while open.
constexpr int kHeaderWidth = 100;
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 16;

// The hit tests are written out here rather than taken from CRect: edges belong to the area.
bool Within(const CPoint& p, double left, double top, double right, double bottom) {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool OnlyLeftButton(const CButtonState& buttons) {
    // Only the bits under kMouseButtonBits are compared, and they must equal kLButton alone; any
    // other press goes to CView.
    return (buttons.getButtonState() & kMouseButtonBits) == kLButton;
}

}  // namespace

Help::Help(const CRect& size, const CRect& onlineRect, ControlGrouper* grouper,
           const char* const* helpLines, const char* const* aboutLines, const char* helpTitle,
           const char* aboutTitle, int aboutLineCount, int helpLinesPerPage, int aboutLineSpacing,
           CFontDesc* aboutFont)
    : CControl(size, nullptr, 0, nullptr),
      grouper(grouper),
      helpLines(helpLines),
      aboutLines(aboutLines),
      helpTitle(helpTitle),
      aboutTitle(aboutTitle),
      aboutLineCount(aboutLineCount),
      helpLinesPerPage(helpLinesPerPage),
      aboutLineSpacing(aboutLineSpacing),
      aboutFont(aboutFont),
      onlineRect(onlineRect),
      panelRect(size),
      headerRect(size.right - kHeaderWidth, 0, size.right, kHeaderHeight) {
    // helpLines must end with an "EOF" entry. lineCount counts the entries before it, so that
    // entry is never shown, and a null helpLines counts nothing.
    if (helpLines)
        while (std::strcmp(helpLines[lineCount], "EOF") != 0) ++lineCount;
}

bool Help::isTypeOf(const char* name) const {
    return std::strcmp(name, "Help") == 0 || CControl::isTypeOf(name);
}

VSTGUI::CBaseObject* Help::newCopy() const { return new Help(*this); }

bool Help::checkUpdate(const CRect& updateRect) {
    // While closed, only an update touching the 20-pixel header needs a redraw; while open, the
    // whole view does. Edges count as touching.
    const CRect& area = opened ? getViewSize() : headerRect;
    return updateRect.right >= area.left && updateRect.left <= area.right &&
           updateRect.bottom >= area.top && updateRect.top <= area.bottom;
}

void Help::DrawArrow(CDrawContext* context, CPoint from, int dx, int dy, const CColor& colour) {
    // Each arm is half the shaft's longer component, so a 10-pixel arrow gets 5-pixel arms.
    QuelvarEffects::DrawArrow(context, from, dx, dy, colour, MAX(ABS(dx), ABS(dy)) / 2);
}

void Help::draw(CDrawContext* context) {
    if (opened)
        DrawOpen(context);
    else
        DrawClosed(context);
    setDirty(false);
}

void Help::DrawClosed(CDrawContext* context) {
    const double hl = headerRect.left, ht = headerRect.top;
    const double hr = headerRect.right, hb = headerRect.bottom;
    context->setFillColor(kBlackCColor);
    context->drawRect(headerRect, kDrawFilled);
    context->setFont(kNormalFont);
    context->setFontColor(kWhiteCColor);

    // The HELP half ends one pixel short of the middle so that its outline stays clear of the
    // About... half's outline.
    const CRect helpButton(hl, ht, (hl + hr) / 2 - 1, hb);
    context->drawString("HELP", helpButton, kCenterText, true);
    context->setFrameColor(hoverMain ? kWhiteCColor : kBlackCColor);
    context->drawRect(helpButton, kDrawStroked);

    const CRect aboutButton((hl + hr) / 2, ht, hr, hb);
    context->drawString("About...", aboutButton, kCenterText, true);
    context->setFrameColor(hoverAbout ? kWhiteCColor : kBlackCColor);
    context->drawRect(aboutButton, kDrawStroked);
}

void Help::DrawOpen(CDrawContext* context) {
    const double pl = panelRect.left, pt = panelRect.top, pr = panelRect.right;
    const double hl = headerRect.left, ht = headerRect.top;
    const double hr = headerRect.right, hb = headerRect.bottom;

    context->setFillColor(kBlackCColor);
    context->setFrameColor(kBlackCColor);
    context->drawRect(panelRect, kDrawFilledAndStroked);

    context->setFont(kNormalFont);
    context->setFontColor(kWhiteCColor);
    context->drawString("close", headerRect, kCenterText, true);

    // The maker's name, made smaller where a narrow window would put it under the header.
    context->setFont(kNormalFontVeryBig);
    // room is the width from the name's left margin to 4 pixels left of the header. Example: font
    // size 18, room 90 and name width 120 give size floor(18 × 90 / 120) = 13.
    const double room = hl - 4 - (pl + 12);
    const double nameWidth = context->getStringWidth("QuelvarEffects");
    if (nameWidth > room && room > 0)
        context->setFont(kNormalFontVeryBig,
                         std::floor(kNormalFontVeryBig->getSize() * room / nameWidth));
    context->setFontColor(kMagentaCColor);
    context->drawString("QuelvarEffects", CRect(pl + 12, pt, pr, pt + 22), kLeftText, true);
    context->setFont(kNormalFontVeryBig);

    if (!aboutShown) {
        context->drawString(helpTitle, CRect(pl, pt + 22, pr, pt + 45), kCenterText, true);

        // Down arrows in the left third (one line later), up arrows in the right third.
        const int len = static_cast<int>((hb - ht) / 2);
        const double downX = (5 * hl + hr) / 6;
        const double upX = (hl + 5 * hr) / 6;
        DrawArrow(context, CPoint(downX, (3 * ht + hb) / 4 + 2), 0, len, kWhiteCColor);
        DrawArrow(context, CPoint(downX, (3 * ht + hb) / 4 - 2), 0, len, kWhiteCColor);
        DrawArrow(context, CPoint(upX, (ht + 3 * hb) / 4 + 2), 0, -len, kWhiteCColor);
        DrawArrow(context, CPoint(upX, (ht + 3 * hb) / 4 - 1), 0, -len, kWhiteCColor);

        const double w = (hr - hl) / 3;
        context->setFrameColor(kWhiteCColor);
        if (hoverScrollDown) context->drawRect(CRect(hl, ht, hl + w, hb), kDrawStroked);
        if (hoverMain) context->drawRect(CRect(hl + w, ht, hr - w, hb), kDrawStroked);
        if (hoverScrollUp) context->drawRect(CRect(hr - w, ht, hr, hb), kDrawStroked);

        context->setFont(kNormalFontBig);
        for (int k = 0; k < helpLinesPerPage && firstLine + k < lineCount; ++k)
            context->drawString(helpLines[firstLine + k],
                                CRect(pl + 12, 45 + kRowHeight * k, pr, 61 + kRowHeight * k),
                                kLeftText, true);

        // A text with no lines draws a full-height thumb rather than dividing by zero.
        const int pageHeight = kRowHeight * helpLinesPerPage;
        // Example: 10 lines a page and 40 lines give pageHeight 160, thumb 40 and offset 120 ×
        // firstLine / 30, so at the last position, firstLine 30, the thumb's bottom reaches 160.
        // With no more lines than a page, the thumb fills the page.
        const int thumbHeight = MIN(pageHeight, helpLinesPerPage * pageHeight / MAX(1, lineCount));
        const int offset =
            (pageHeight - thumbHeight) * firstLine / MAX(1, lineCount - helpLinesPerPage);
        context->setFillColor(kMagentaCColor);
        context->drawRect(CRect(pl + 4, pt + 45 + offset, pl + 8, pt + 45 + offset + thumbHeight),
                          kDrawFilled);
    } else {
        context->drawString(aboutTitle, CRect(pl, pt + 22, pr, pt + 45), kCenterText, true);
        context->setFont(kNormalFont);
        context->setFontColor(kWhiteCColor);
        context->setFrameColor(kWhiteCColor);
        if (hoverMain) context->drawRect(headerRect, kDrawStroked);
        context->drawString("ONLINE SUPPORT", onlineRect, kCenterText, true);
        if (hoverOnline) context->drawRect(onlineRect, kDrawStroked);

        context->setFont(aboutFont);
        context->setFontColor(kMagentaCColor);
        const int s = aboutLineSpacing;
        // Line i fills a row s pixels tall starting (i + 1) rows below y 45, so one empty row
        // separates the title from the first line.
        for (int i = 0; i < aboutLineCount; ++i)
            context->drawString(aboutLines[i],
                                CRect(pl + 12, 45 + (i + 1) * s, pr, 45 + (i + 2) * s), kCenterText,
                                true);
    }
}

bool Help::InHeader(const CPoint& where) const {
    const double right = panelRect.right;
    // The header is tested from panelRect's right edge and y 0, which is the area headerRect was
    // built from.
    return Within(where, right - kHeaderWidth, 0, right, kHeaderHeight);
}

CMouseEventResult Help::onMouseMoved(CPoint& where, const CButtonState&) {
    // The five flags are captured before and after the update, and the control is invalidated only
    // when one changed, so motion within one area draws nothing.
    const bool before[5] = {hoverMain, hoverAbout, hoverScrollUp, hoverScrollDown, hoverOnline};
    const double right = panelRect.right;
    hoverMain = hoverAbout = hoverScrollUp = hoverScrollDown = false;
    if (InHeader(where)) {
        if (!opened) {
            (where.x > right - 50 ? hoverAbout : hoverMain) = true;
        } else if (aboutShown) {
            hoverMain = true;
        } else if (where.x < right - kHeaderWidth + kHeaderWidth / 3) {
            hoverScrollDown = true;
        } else if (where.x < right - kHeaderWidth + 2 * kHeaderWidth / 3) {
            hoverMain = true;
        } else {
            hoverScrollUp = true;
        }
    }
    if (opened && aboutShown)
        hoverOnline =
            Within(where, onlineRect.left, onlineRect.top, onlineRect.right, onlineRect.bottom);
    const bool after[5] = {hoverMain, hoverAbout, hoverScrollUp, hoverScrollDown, hoverOnline};
    if (std::memcmp(before, after, sizeof before) != 0) invalid();
    return kMouseEventHandled;
}

void Help::Open(bool about) {
    opened = true;
    aboutShown = about;
    if (grouper) grouper->RemoveGroupFromFrame(0);
}

void Help::Close() {
    opened = false;
    if (grouper) grouper->AddGroupToFrame(0, true);
}

CMouseEventResult Help::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!OnlyLeftButton(buttons)) return CView::onMouseDown(where, buttons);
    const double right = panelRect.right;
    if (!opened) {
        if (hoverMain || hoverAbout) {
            // The press point, not the hover flag, picks the page: a press right of right - 50
            // opens the about page.
            Open(where.x > right - 50);
            invalid();
        }
    } else if (aboutShown) {
        if (hoverOnline || hoverMain) {
            // The panel shrinks to its header: everything it covered is drawn again.
            invalid();
            Close();
            setDirty(true);
            if (hoverOnline) LoadOnlineSupport();
        }
    } else if (hoverScrollDown && where.x < right - kHeaderWidth + kHeaderWidth / 3) {
        if (firstLine + helpLinesPerPage < lineCount) {
            ++firstLine;
            invalid();
        }
    } else if (hoverMain && where.x < right - kHeaderWidth + 2 * kHeaderWidth / 3) {
        // Unlike the about branch, this one invalidates again after Close instead of marking
        // itself dirty.
        invalid();
        Close();
        invalid();
    } else if (hoverScrollUp) {
        if (firstLine > 0) {
            --firstLine;
            invalid();
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult Help::onMouseExited(CPoint&, const CButtonState&) {
    // Only the four header flags are cleared here, and a redraw is marked only when one of them
    // was set.
    if (hoverMain || hoverAbout || hoverScrollUp || hoverScrollDown) {
        hoverMain = hoverAbout = hoverScrollUp = hoverScrollDown = false;
        setDirty(true);
    }
    return kMouseEventHandled;
}

void Help::Scroll(int direction) {
    // These are the same bounds as the header's scroll areas: firstLine never goes below 0, and it
    // only grows while a line remains below the page. A direction of zero does nothing.
    if (direction < 0 && firstLine > 0) {
        --firstLine;
        invalid();
    } else if (direction > 0 && firstLine + helpLinesPerPage < lineCount) {
        ++firstLine;
        invalid();
    }
}

}  // namespace QuelvarEffects
