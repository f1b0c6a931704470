#pragma once
// Images by integer resource id. Each plug-in registers its embedded PNG files once
// (RegisterBitmapResource); `CBitmap(CResourceDescription(id))` then finds them. The size is
// read from the PNG header, so editors may ask for it in their constructors, before any
// window or display exists; the pixels are decoded the first time the bitmap is drawn.
#include "platform/gui/base_object.h"
#include "platform/gui/geometry.h"

#include <cstddef>
#include <cstdint>

struct _cairo_surface;

namespace VSTGUI {

class CDrawContext;

class CResourceDescription {
public:
    explicit CResourceDescription(int32_t id) : id(id) {}
    int32_t id;
};

// Registers the PNG bytes of image `id`; the bytes must stay valid for the life of the
// process (they are the plug-in's embedded data). Registering an id again replaces it.
// Call it before any editor of the plug-in is created (UI or loader thread).
void RegisterBitmapResource(int32_t id, const unsigned char* png, size_t length);

class CBitmap : public CBaseObject {
public:
    // An unknown id or a damaged header gives a bitmap of size 0 x 0 that draws nothing.
    explicit CBitmap(const CResourceDescription& description);
    ~CBitmap() override;

    double getWidth() const { return width; }
    double getHeight() const { return height; }
    bool isLoaded() const { return width > 0 && height > 0; }

    // Draws the part of the image that starts at `offset` into `dest`, composed with `alpha`
    // (0 to 1) over what the context holds. UI thread.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.f);

    bool isTypeOf(const char* n) const override;

    // Our own: wraps pixels drawn elsewhere (an offscreen context's image), taking a reference.
    explicit CBitmap(_cairo_surface* surface);
    _cairo_surface* getSurface();  // decodes on first use; null when there is nothing to draw

private:
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    const unsigned char* png = nullptr;
    size_t pngLength = 0;
    double width = 0, height = 0;
    _cairo_surface* surface = nullptr;
};

}  // namespace VSTGUI
