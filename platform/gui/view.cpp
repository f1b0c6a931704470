/*
 * Gives CView its default behaviour. Every mouse handler declines the event, and draw paints only
 * the background. The background bitmap is reference counted through remember and forget. Redraw
 * requests climb through `parent` until the frame's override of invalidRect ends the chain.
 */
#include "platform/gui/view.h"

#include "platform/gui/bitmap.h"

#include <cstring>

namespace VSTGUI {

CView::CView(const CRect& size) : size(size) {}

// The copy shares the bitmap, and both destructors forget it, so it is remembered once more here.
// `parent` is not copied.
CView::CView(const CView& other)
    : CBaseObject(other),
      size(other.size),
      background(other.background),
      dirtyMark(other.isDirty()),
      idleWanted(other.idleWanted),
      mouseEnabled(other.mouseEnabled) {
    if (background) background->remember();
}

CView::~CView() {
    if (background) background->forget();
}

void CView::draw(CDrawContext* context) {
    if (background) background->draw(context, size);
    setDirty(false);
}

void CView::setDirty(bool dirty) {
    if (dirty || !parent) dirtyMark.store(dirty, std::memory_order_release);
}

bool CView::checkUpdate(const CRect& updateRect) { return size.rectOverlap(updateRect); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotHandled; }

CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotHandled; }

CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) {
    return kMouseEventNotHandled;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) {
    return kMouseEventNotHandled;
}

CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) {
    return kMouseEventNotHandled;
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
    // Both the old and the new rectangle are invalidated, so the area a move or shrink uncovers is
    // repainted too.
    if (invalidate) invalidRect(size);
    size = rect;
    if (invalidate) invalidRect(size);
}

CFrame* CView::getFrame() const { return parent ? parent->getFrame() : nullptr; }

void CView::invalidRect(const CRect& rect) {
    if (parent) parent->invalidRect(rect);
}

void CView::setBackground(CBitmap* bitmap) {
    // Remember comes before forget, so setting the same bitmap again never drops its count to zero
    // in between.
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
    setDirty(true);
}

bool CView::isTypeOf(const char* name) const {
    return std::strcmp(name, "CView") == 0 || CBaseObject::isTypeOf(name);
}

}  // namespace VSTGUI
