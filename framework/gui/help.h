// The help and about panel every window carries. Closed, it is a 100 x 20 header in the
// window's top right corner ("HELP" | "About..."); open, a black page over the whole panel
// rectangle: scrolling help lines, or the about lines with an "ONLINE SUPPORT" area. While open
// it takes group 0 of the editor's grouper out of the frame.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class ControlGrouper;

class Help : public VSTGUI::CControl {
public:
    // helpLines ends with an element "EOF"; aboutLines holds aboutLineCount elements. The texts
    // belong to the caller and must outlive the panel. Rows of help lines are 16 pixels high.
    Help(const VSTGUI::CRect& size, const VSTGUI::CRect& onlineRect, ControlGrouper* grouper,
         const char* const* helpLines, const char* const* aboutLines, const char* helpTitle,
         const char* aboutTitle, int aboutLineCount, int helpLinesPerPage, int aboutLineSpacing,
         VSTGUI::CFontDesc* aboutFont);

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;
    // UI thread: closed, only a redraw touching the header redraws the panel. Edges count.
    bool checkUpdate(const VSTGUI::CRect& updateRect) override;
    // UI thread, mouse events from the frame.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

    // One line earlier (direction < 0) or later (> 0), within the text.
    void Scroll(int direction);
    // Whether the panel is open (help or about page); the editors read it on the UI thread.
    bool isOpen() const { return opened; }
    bool AboutShown() const { return aboutShown; }
    int FirstLine() const { return firstLine; }
    int LineCount() const { return lineCount; }
    const VSTGUI::CRect& HeaderRect() const { return headerRect; }

    // The framework's arrow with arms half as long as the longer component.
    static void DrawArrow(VSTGUI::CDrawContext* context, VSTGUI::CPoint from, int dx, int dy,
                          const VSTGUI::CColor& colour);

private:
    bool InHeader(const VSTGUI::CPoint& where) const;
    void Open(bool about);
    void Close();
    void DrawClosed(VSTGUI::CDrawContext* context);
    void DrawOpen(VSTGUI::CDrawContext* context);

    ControlGrouper* grouper;
    const char* const* helpLines;
    const char* const* aboutLines;
    const char* helpTitle;
    const char* aboutTitle;
    int aboutLineCount;
    int helpLinesPerPage;
    int aboutLineSpacing;
    VSTGUI::CFontDesc* aboutFont;
    bool opened = false;
    bool aboutShown = false;
    int firstLine = 0;
    int lineCount = 0;
    bool hoverMain = false;
    bool hoverAbout = false;
    bool hoverScrollUp = false;
    bool hoverScrollDown = false;
    bool hoverOnline = false;
    VSTGUI::CRect onlineRect;
    VSTGUI::CRect panelRect;
    VSTGUI::CRect headerRect;
};

}  // namespace QuelvarEffects
