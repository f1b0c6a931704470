// A plug-in's window images, drawn at build time and carried inside the .so as PNG bytes (see
// image_generator.cpp). Each plug-in's generated source registers its table with the toolkit
// when the .so is loaded: only pointers are stored, nothing is decoded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QuelvarEffects {

struct EmbeddedImage {
    int32_t id;
    const unsigned char* png;
    size_t length;
};

class EmbeddedImageRegistration {
public:
    // Loader thread, while the .so's static objects are built.
    EmbeddedImageRegistration(const EmbeddedImage* images, size_t count);
};

}  // namespace QuelvarEffects
