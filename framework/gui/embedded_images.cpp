/*
 * Hands each entry's id, PNG pointer and byte length to the toolkit's bitmap registry, in table
 * order.
 */
#include "framework/gui/embedded_images.h"

#include "platform/gui/bitmap.h"

namespace QuelvarEffects {

EmbeddedImageRegistration::EmbeddedImageRegistration(const EmbeddedImage* images, size_t count) {
    for (size_t i = 0; i < count; ++i)
        VSTGUI::RegisterBitmapResource(images[i].id, images[i].png, images[i].length);
}

}  // namespace QuelvarEffects
