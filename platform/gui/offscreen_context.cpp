#include "platform/gui/offscreen_context.h"

#include "platform/gui/bitmap.h"

#include <cairo.h>

#include <cmath>

namespace VSTGUI {

COffscreenContext::COffscreenContext(_cairo_surface* image) : CDrawContext(image) {}

COffscreenContext::~COffscreenContext() {
    if (bitmap) bitmap->forget();
}

COffscreenContext* COffscreenContext::create(CFrame*, double width, double height) {
    int w = width > 0 ? static_cast<int>(std::ceil(width)) : 0;
    int h = height > 0 ? static_cast<int>(std::ceil(height)) : 0;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* context = new COffscreenContext(image);
    cairo_surface_destroy(image);
    return context;
}

void COffscreenContext::beginDraw() { resetClipRect(); }

void COffscreenContext::endDraw() { cairo_surface_flush(target); }

void COffscreenContext::copyFrom(CDrawContext* dest, const CRect& destRect,
                                 const CPoint& srcOffset) {
    if (!dest || destRect.isEmpty()) return;
    cairo_surface_flush(target);
    cairo_t* d = dest->cairo();
    cairo_save(d);
    cairo_new_path(d);
    cairo_rectangle(d, destRect.left, destRect.top, destRect.getWidth(), destRect.getHeight());
    cairo_clip(d);
    cairo_set_source_surface(d, target, std::round(destRect.left - srcOffset.x),
                             std::round(destRect.top - srcOffset.y));
    cairo_pattern_set_filter(cairo_get_source(d), CAIRO_FILTER_NEAREST);
    cairo_paint(d);
    cairo_restore(d);
}

CBitmap* COffscreenContext::getBitmap() {
    if (getWidth() <= 0 || getHeight() <= 0) return nullptr;
    if (!bitmap) bitmap = new CBitmap(target);
    return bitmap;
}

}  // namespace VSTGUI
