#pragma once
// Drawing on Cairo. Coordinates are window pixels (an offscreen context: its own pixels, origin
// at its top-left). Shapes are drawn without anti-aliasing so 1-pixel lines stay crisp and
// pictures are exact; text is anti-aliased. A stroked rectangle lies inside its rectangle, so
// all four sides show in a view clipped to its own size. Lines include both end points.
// Everything here runs on the UI thread.
#include "platform/gui/base_object.h"
#include "platform/gui/color.h"
#include "platform/gui/font.h"
#include "platform/gui/geometry.h"

#include <cstdint>
#include <vector>

struct _cairo;
struct _cairo_surface;

namespace VSTGUI {

class CFrame;
class CGraphicsPath;

enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText, kRightText };
enum CLineStyle : int32_t { kLineSolid = 0, kLineOnOffDash };
enum CDrawStyle : int32_t { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };

class CDrawContext : public CBaseObject {
public:
    enum PathDrawMode : int32_t { kPathFilled = 0, kPathFilledEvenOdd, kPathStroked };

    // Draws into `surface` (a Cairo image surface); the context takes a reference of its own.
    explicit CDrawContext(_cairo_surface* surface);
    ~CDrawContext() override;

    void setFrameColor(const CColor& c) { frameColor = c; }
    CColor getFrameColor() const { return frameColor; }
    void setFillColor(const CColor& c) { fillColor = c; }
    CColor getFillColor() const { return fillColor; }
    void setFontColor(const CColor& c) { fontColor = c; }
    CColor getFontColor() const { return fontColor; }
    void setFont(const CFontDesc* font, double size = 0, int32_t style = -1);
    const CFontDesc* getFont() const { return &font; }
    void setLineWidth(double width) { lineWidth = width > 0 ? width : 1; }
    double getLineWidth() const { return lineWidth; }
    void setLineStyle(CLineStyle style) { lineStyle = style; }
    CLineStyle getLineStyle() const { return lineStyle; }

    // Drawing is limited to `rect`, within the pixels of the view being drawn. A shape's edge
    // pixels can differ between clips (Cairo's rasteriser takes the clip into account), so the
    // frame always draws a view under the same clip, and a view should clip by its own state,
    // never by what is being redrawn.
    void setClipRect(const CRect& rect);
    CRect& getClipRect(CRect& rect) const { return rect = clip; }
    void resetClipRect();

    // Pen lines in the frame colour.
    void moveTo(const CPoint& p);
    void lineTo(const CPoint& p);
    void drawLine(const CPoint& from, const CPoint& to);
    CPoint getPenPosition() const { return pen; }

    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawPolygon(const CPoint* points, int32_t count, CDrawStyle style = kDrawStroked);
    void drawPoint(const CPoint& p, const CColor& color);

    // One line of text in the font colour, aligned in `rect` by its ink and centred
    // vertically on the height of the digits, clipped to `rect`.
    void drawString(const char* text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    // Text with its baseline starting at `point`.
    void drawString(const char* text, const CPoint& point, bool antialias = true);
    double getStringWidth(const char* text);

    // Paths: the caller forgets the path when done with it.
    CGraphicsPath* createGraphicsPath();
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled);

    // The whole surface in the context's own coordinates.
    double getWidth() const;
    double getHeight() const;

    // Our own: Cairo access for the toolkit's internals.
    _cairo* cairo() { return cr; }
    _cairo_surface* surface() { return target; }

protected:
    void applyClip();
    void setSourceColor(const CColor& c);
    void strokeCurrentPath();

    _cairo_surface* target;
    _cairo* cr;
    CColor frameColor = kBlackCColor, fillColor = kWhiteCColor, fontColor = kWhiteCColor;
    CFontDesc font;
    double lineWidth = 1;
    CLineStyle lineStyle = kLineSolid;
    CRect clip, limit;  // limit: the drawn view's whole pixels; clip never leaves it
    CPoint pen;
    friend class CFrame;
};

// A shape made of subpaths. Angles of `addArc` are degrees clockwise on screen from the
// positive x axis (0 at three o'clock, 90 at six); `clockwise` false runs the arc with falling
// angles. Filling uses the non-zero winding rule unless the even-odd mode is asked for.
class CGraphicsPath : public CBaseObject {
public:
    void beginSubpath(const CPoint& start);
    void addLine(const CPoint& to);
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void addRect(const CRect& rect);
    void addEllipse(const CRect& rect);
    void closeSubpath();

    struct Element {
        enum Kind { kBegin, kLine, kArc, kClose } kind;
        CPoint point;
        CRect rect;
        double start, end;
        bool clockwise;
    };
    const std::vector<Element>& elements() const { return items; }

private:
    std::vector<Element> items;
};

}  // namespace VSTGUI
