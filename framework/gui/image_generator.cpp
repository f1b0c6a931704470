// Draws one effect's window images at build time and writes them as a C++ source that embeds the
// PNG bytes, plus each PNG beside it for a look. No image is kept in the repository: change the
// drawing here and the next build carries it.
//
//   quelvar-image-generator <Product> <out.cpp> <png folder>
//
// Every background follows its window's layout (the control rectangles its editor computes from
// the width), so the name and the grouping areas never sit under a control. The top right 100 x 20
// pixels belong to the help header and stay plain.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Colour {
    double r, g, b, a = 1.0;
};

// A calm dark theme: near-black blue-grey ground, slightly lighter areas with a hairline edge,
// warm off-white type.
const Colour kGroundTop{0.118, 0.129, 0.149};
const Colour kGroundBottom{0.078, 0.086, 0.100};
const Colour kArea{0.149, 0.161, 0.184};
const Colour kAreaEdge{0.239, 0.259, 0.294};
const Colour kTitle{0.925, 0.894, 0.831};
const Colour kSubtitle{0.557, 0.580, 0.620};
const Colour kAccent{0.851, 0.616, 0.376};

const char* kSans = "Nimbus Sans";

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double l, double t, double r, double b, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, r - radius, t + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r - radius, b - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, l + radius, b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, l + radius, t + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ground(cairo_t* cr, int height) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(fade, 0, kGroundTop.r, kGroundTop.g, kGroundTop.b);
    cairo_pattern_add_color_stop_rgb(fade, 1, kGroundBottom.r, kGroundBottom.g, kGroundBottom.b);
    cairo_set_source(cr, fade);
    cairo_paint(cr);
    cairo_pattern_destroy(fade);
}

// An area that groups controls, (l, t)-(r, b) in window pixels; the edge sits on half pixels so
// it stays one crisp pixel wide.
void area(cairo_t* cr, double l, double t, double r, double b) {
    roundedRect(cr, l + 0.5, t + 0.5, r - 0.5, b - 0.5, 5);
    setColour(cr, kArea);
    cairo_fill_preserve(cr);
    setColour(cr, kAreaEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

double textWidth(cairo_t* cr, const char* text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    return extents.x_advance;
}

// The product's name with the maker's name after it, on one baseline, in the band the layout
// leaves free: left edge x, baseline y, at most maxWidth wide (the type shrinks to fit).
// Answers where the name ends.
double title(cairo_t* cr, const char* product, double x, double y, double maxWidth,
             double size = 22) {
    cairo_select_font_face(cr, kSans, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    std::string name(product);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (;;) {
        cairo_set_font_size(cr, size);
        if (textWidth(cr, name.c_str()) + 0.1 * size * name.size() <= maxWidth || size <= 10) break;
        size -= 1;
    }
    // Letter-spaced capitals read as a product mark.
    double pen = x;
    setColour(cr, kTitle);
    for (char c : name) {
        const char letter[2] = {c, 0};
        cairo_move_to(cr, pen, y);
        cairo_show_text(cr, letter);
        pen += textWidth(cr, letter) + 0.1 * size;
    }
    // A short accent rule under the first letters.
    setColour(cr, kAccent);
    cairo_rectangle(cr, x, y + 5, std::min(28.0, pen - x), 2);
    cairo_fill(cr);
    return pen;
}

void maker(cairo_t* cr, double x, double y, double size = 9) {
    cairo_select_font_face(cr, kSans, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    setColour(cr, kSubtitle);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, "QUELVAR");
}

// --- one window each ---------------------------------------------------------------------

void veltrane(cairo_t* cr, int w, int h) {
    ground(cr, h);
    // Graph (0.025 W, 68)-(0.4875 W + 1, 408), shape selector and caption down to 442.
    area(cr, 8, 60, 0.4875 * w + 6, h - 4);
    // Point panels (0.5125 W, 67)-(0.975 W, 443).
    area(cr, 0.5125 * w - 6, 60, w - 8, h - 4);
    maker(cr, title(cr, "Veltrane", 16, 38, w - 100 - 40) + 10, 38);
}

void osmalith(cairo_t* cr, int w, int h) {
    ground(cr, h);
    const int a = static_cast<int>((w - 76) * (1.0 / 6));
    const int q = (3 * a) / 4;
    const int c3 = 3 * a + 76, c4 = c3 + q, c6 = c4 + 2 * q, c7 = c6 + q - 12;
    area(cr, 6, 42, 70, h - 6);                           // dry and wet sliders with their scale
    area(cr, 72, 42, c3 - 6, h - 6);                      // stage graph and stage knobs
    area(cr, c3 - 4, 42, c7 + 6, 206);                    // envelope graph and response knobs
    area(cr, (c3 + 2 * c4) / 3 - 6, 212, c7 + 6, h - 6);  // render level
    maker(cr, title(cr, "Osmalith", 12, 30, w - 100 - 40) + 10, 30);
}

void wendrick(cairo_t* cr, int w, int h) {
    ground(cr, h);
    const int a = static_cast<int>(w * 0.2222222222222222);
    const int F = static_cast<int>(w * 0.15000000000000002);
    const int b = (2 * a) / 3, qb = b / 4, qa = a / 4;
    const int R = a + qa + 48, g = b + qb - 12;
    area(cr, 6, 42, F - 6, R + g + 6);              // sliders and scale
    area(cr, F - 4, 42, 3 * a + F - 6, R + g + 6);  // knobs and render level
    area(cr, 3 * a + F - 4, 42, w - 6, R + g + 6);  // groove graph
    maker(cr, title(cr, "Wendrick", 12, 30, w - 100 - 40) + 10, 30);
}

void tarnwick(cairo_t* cr, int w, int h) {
    ground(cr, h);
    const int b = static_cast<int>((w - 64) * (1.0 / 3));
    for (int column = 0; column < 3; ++column) {
        const int left = 16 + column * (b + 16);
        area(cr, left - 6, 42, left + b + 6, 395);
    }
    title(cr, "Tarnwick", 12, 30, w - 100 - 24, 20);
    maker(cr, 12, h - 10, 8);
}

void brasquel(cairo_t* cr, int w, int h) {
    ground(cr, h);
    const int c = static_cast<int>((w - 48) * 0.5);
    area(cr, 8, 34, w - 8, 172 - c + 6);   // matrix graph
    area(cr, 8, 188 - c - 4, w - 8, 210);  // depth and width knobs
    title(cr, "Brasquel", 10, 24, w - 100 - 14, 16);
    maker(cr, 10, h - 12, 8);
}

// Wave-shape icons: a light line on a transparent ground, one period across.
void waveIcon(cairo_t* cr, int w, int h, const std::function<double(double)>& shape) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const double margin = 3, mid = h / 2.0, amplitude = h / 2.0 - 2;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        const double x = margin + t * (w - 2 * margin);
        const double y = mid - amplitude * shape(t);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_set_source_rgb(cr, 0.78, 0.93, 0.80);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

double sine(double t) { return std::sin(2 * M_PI * t); }
double saw(double t) { return t < 0.5 ? 2 * t : 2 * t - 2; }
double square(double t) { return t < 0.5 ? 1 : -1; }

// A slider's track: a dark groove with a scale of ticks.
void sliderTrack(cairo_t* cr, int w, int h) {
    cairo_set_source_rgb(cr, 0.063, 0.067, 0.078);
    cairo_paint(cr);
    cairo_rectangle(cr, w / 2.0 - 2, 3, 4, h - 6);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.024);
    cairo_fill(cr);
    cairo_rectangle(cr, w / 2.0 - 2.5, 2.5, 5, h - 5);
    setColour(cr, kAreaEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A slider's handle: a light cap with a centre mark.
void sliderHandle(cairo_t* cr, int w, int h) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    roundedRect(cr, 0.5, 0.5, w - 0.5, h - 0.5, 2);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.86, 0.85, 0.82);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.58, 0.57, 0.55);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 3, h / 2.0 - 0.5, w - 6, 1);
    setColour(cr, kAccent);
    cairo_fill(cr);
}

struct Image {
    int id;
    int width;
    int height;
    std::function<void(cairo_t*, int, int)> draw;
};

std::vector<Image> imagesOf(const std::string& product) {
    if (product == "Veltrane")
        return {{128, 640, 454, veltrane},
                {129, 36, 13, [](cairo_t* cr, int w, int h) { waveIcon(cr, w, h, square); }},
                {130, 36, 13, [](cairo_t* cr, int w, int h) { waveIcon(cr, w, h, sine); }},
                {131, 36, 13, [](cairo_t* cr, int w, int h) { waveIcon(cr, w, h, saw); }}};
    if (product == "Osmalith")
        return {
            {128, 484, 256, osmalith}, {129, 16, 186, sliderTrack}, {130, 16, 10, sliderHandle}};
    if (product == "Wendrick")
        return {
            {128, 480, 284, wendrick}, {129, 16, 197, sliderTrack}, {130, 16, 10, sliderHandle}};
    if (product == "Tarnwick") return {{128, 288, 420, tarnwick}};
    if (product == "Brasquel") return {{128, 208, 240, brasquel}};
    return {};
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <Product> <out.cpp> <png folder>\n", argv[0]);
        return 2;
    }
    const std::string product = argv[1];
    const std::vector<Image> images = imagesOf(product);
    if (images.empty()) {
        std::fprintf(stderr, "no images for %s\n", product.c_str());
        return 2;
    }

    std::string source =
        "// Generated by quelvar-image-generator from framework/gui/image_generator.cpp.\n"
        "#include \"framework/gui/embedded_images.h\"\n\nnamespace {\n\n";
    std::string table = "const QuelvarEffects::EmbeddedImage kImages[] = {\n";
    for (const Image& image : images) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
        cairo_t* cr = cairo_create(surface);
        image.draw(cr, image.width, image.height);
        cairo_destroy(cr);
        std::vector<unsigned char> png;
        cairo_surface_write_to_png_stream(surface, appendBytes, &png);
        const std::string file =
            std::string(argv[3]) + "/" + product + "-" + std::to_string(image.id) + ".png";
        cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
        if (png.empty()) {
            std::fprintf(stderr, "image %d of %s did not encode\n", image.id, product.c_str());
            return 1;
        }

        const std::string name = "kImage" + std::to_string(image.id);
        source += "const unsigned char " + name + "[] = {";
        for (size_t i = 0; i < png.size(); ++i) {
            if (i % 20 == 0) source += "\n   ";
            source += " " + std::to_string(png[i]) + ",";
        }
        source += "\n};\n\n";
        table += "    {" + std::to_string(image.id) + ", " + name + ", sizeof " + name + "},\n";
    }
    table += "};\n\n";
    source +=
        table +
        "// Registered when the plug-in is loaded: only pointers are stored, nothing decoded.\n"
        "const QuelvarEffects::EmbeddedImageRegistration kRegistration(kImages,\n"
        "    sizeof kImages / sizeof kImages[0]);\n\n}  // namespace\n";

    FILE* out = std::fopen(argv[2], "w");
    if (!out || std::fputs(source.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
