/*
 * Creates an ARGB32 image, rounding its size up to whole pixels, and builds a context on it.
 * create drops its own reference to the image right after the context is made. getBitmap wraps the
 * image on first use, and the destructor forgets that wrapper.
 */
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
    // A size of 10.2 becomes 11, and a zero or negative size becomes 0.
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
    // Flushes so that pending drawing reaches the pixels before the bitmap reads them.
    cairo_surface_flush(target);
    if (CBitmap* image = getBitmap()) image->draw(dest, destRect, srcOffset);
}

CBitmap* COffscreenContext::getBitmap() {
    if (getWidth() <= 0 || getHeight() <= 0) return nullptr;
    // Made once and then reused; the destructor releases it.
    if (!bitmap) bitmap = new CBitmap(target);
    return bitmap;
}

}  // namespace VSTGUI
