#pragma once
#include "platform/gui/draw_context.h"

namespace VSTGUI {

class CBitmap;

// A context that draws into an image of its own. It works anywhere on the UI thread: in a
// view's constructor, outside any redraw, with or without a frame.
class COffscreenContext : public CDrawContext {
public:
    // `frame` may be null. The image starts transparent. The caller forgets it when done.
    static COffscreenContext* create(CFrame* frame, double width, double height);
    ~COffscreenContext() override;

    void beginDraw();
    void endDraw();

    // Composes this image over `dest` at `destRect` (the part from `srcOffset` on) with its
    // alpha.
    void copyFrom(CDrawContext* dest, const CRect& destRect,
                  const CPoint& srcOffset = CPoint(0, 0));

    // The image as a bitmap (owned by the context); its size is the context's.
    CBitmap* getBitmap();

private:
    explicit COffscreenContext(_cairo_surface* image);
    CBitmap* bitmap = nullptr;
};

}  // namespace VSTGUI
