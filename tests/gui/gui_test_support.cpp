/*
 * Makes PNG bytes in memory with cairo. It paints a w x h ARGB32 image surface with a single
 * colour, then streams the PNG encoding of that surface into a byte vector, which the toolkit
 * tests register as bitmap resources.
 */
#include "tests/gui/gui_test_support.h"

#include <cairo.h>

namespace gui_test {

// Cairo calls this once per chunk while encoding. It appends each chunk to the vector passed as
// closure and always reports success.
static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<unsigned char> solidPng(int w, int h, VSTGUI::CColor color) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // CColor channels run from 0 to 255, and cairo takes 0..1, so each is divided by 255.
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(s, append, &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

}  // namespace gui_test
