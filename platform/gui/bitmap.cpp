/*
 * Keeps a process-wide table of PNG byte ranges by id and builds bitmaps from it. The CBitmap
 * constructor checks the PNG signature and IHDR header and reads the size from it without
 * decoding, so the size is known early. getSurface decodes the pixels through cairo the first time
 * they are needed, and draw paints them clipped to a rectangle.
 */
#include "platform/gui/bitmap.h"

#include "platform/gui/draw_context.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace VSTGUI {
namespace {

struct Resource {
    int32_t id;
    const unsigned char* png;
    size_t length;
};

// A fixed table: registering allocates nothing, and a plug-in has a handful of images.
constexpr int kMaxResources = 64;
// When all 64 slots are taken, a new id is not stored, and a CBitmap for it stays 0 x 0.
Resource resources[kMaxResources];
int resourceCount = 0;

const Resource* findResource(int32_t id) {
    for (int i = 0; i < resourceCount; ++i)
        if (resources[i].id == id) return &resources[i];
    return nullptr;
}

uint32_t bigEndian32(const unsigned char* p) {
    // For example, the bytes 00 00 01 2C give 300.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct PngReader {
    const unsigned char* data;
    size_t left;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // A request past the end fails the decode instead of reading beyond the registered bytes.
    if (length > reader->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data, length);
    reader->data += length;
    reader->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void RegisterBitmapResource(int32_t id, const unsigned char* png, size_t length) {
    for (int i = 0; i < resourceCount; ++i)
        if (resources[i].id == id) {
            resources[i] = {id, png, length};
            return;
        }
    if (resourceCount < kMaxResources) resources[resourceCount++] = {id, png, length};
}

CBitmap::CBitmap(const CResourceDescription& description) {
    const Resource* resource = findResource(description.id);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The header needs 24 bytes: 8 for the signature, 4 for the chunk length, 4 for "IHDR", then 4
    // for width and 4 for height.
    if (!resource || !resource->png || resource->length < 24 ||
        std::memcmp(resource->png, signature, 8) != 0 ||
        std::memcmp(resource->png + 12, "IHDR", 4) != 0)
        return;
    uint32_t w = bigEndian32(resource->png + 16), h = bigEndian32(resource->png + 20);
    // A zero size or one above 32767 leaves the bitmap at 0 x 0 with no PNG, so it draws nothing.
    if (w == 0 || h == 0 || w > 32767 || h > 32767) return;
    png = resource->png;
    pngLength = resource->length;
    width = w;
    height = h;
}

// The surface gets its own reference, which the destructor releases. png stays null, so getSurface
// just returns this surface.
CBitmap::CBitmap(_cairo_surface* image) : surface(cairo_surface_reference(image)) {
    width = cairo_image_surface_get_width(image);
    height = cairo_image_surface_get_height(image);
}

CBitmap::~CBitmap() {
    if (surface) cairo_surface_destroy(surface);
}

_cairo_surface* CBitmap::getSurface() {
    if (!surface && png) {
        PngReader reader{png, pngLength};
        cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readPng, &reader);
        // A decode is kept only when its size matches the header, because editors may already have
        // laid out views with the header's size.
        if (cairo_surface_status(decoded) == CAIRO_STATUS_SUCCESS &&
            cairo_image_surface_get_width(decoded) == width &&
            cairo_image_surface_get_height(decoded) == height) {
            surface = decoded;
        } else {
            cairo_surface_destroy(decoded);
            png = nullptr;  // damaged: draw nothing, and do not try again
        }
    }
    return surface;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
    cairo_surface_t* image = getSurface();
    if (!context || !image || dest.isEmpty()) return;
    cairo_t* cr = context->cairo();
    // save and restore keep the clip and source from leaking into later drawing on the same
    // context.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(cr);
    // Whole-pixel placement keeps the image sharp.
    cairo_set_source_surface(cr, image, std::round(dest.left - offset.x),
                             std::round(dest.top - offset.y));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // For example, alpha 1.5 paints at 1 and -0.2 paints at 0.
    cairo_paint_with_alpha(cr, alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
    cairo_restore(cr);
}

bool CBitmap::isTypeOf(const char* n) const {
    return std::strcmp(n, "CBitmap") == 0 || CBaseObject::isTypeOf(n);
}

}  // namespace VSTGUI
