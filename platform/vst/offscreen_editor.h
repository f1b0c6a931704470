// Our own host drives a plug-in's editor offscreen through the plug-in's dispatcher: opcode
// effVendorSpecific with index kOffscreenMagic, value one of OffscreenRequest, ptr the request's
// data. No real host sends this magic; a plug-in that does not know it answers 0. Shared by the
// plug-ins (framework/gui) and host/, so both sides agree on every field.
#pragma once

#include <cstdint>

namespace vst {

constexpr int32_t kOffscreenMagic = 0x51764564;  // 'QvEd'

enum OffscreenRequest : intptr_t {
    kOffscreenOpen = 1,     // ptr unused: the editor opens with no parent, drawing into an image
    kOffscreenMouse = 2,    // ptr: OffscreenMouse
    kOffscreenPicture = 3,  // ptr: OffscreenPicture
};

enum OffscreenMouseKind : int32_t { kMouseDown = 0, kMouseMove = 1, kMouseUp = 2, kMouseLeave = 3 };

// Button and modifier bits of OffscreenMouse::buttons.
enum OffscreenButtons : int32_t {
    kMouseLeft = 1 << 0,
    kMouseMiddle = 1 << 1,
    kMouseRight = 1 << 2,
    kMouseShift = 1 << 3,
    kMouseControl = 1 << 4,
    kMouseAlt = 1 << 5,
};

struct OffscreenMouse {
    int32_t kind;     // OffscreenMouseKind
    int32_t buttons;  // OffscreenButtons
    double x;         // window coordinates
    double y;
};

// The window's picture as the last effEditIdle drew it. With pixels null the editor only fills in
// width and height; otherwise it copies width * height pixels (0xAARRGGBB, rows top first, no
// padding) into the host's buffer, which must hold that many.
struct OffscreenPicture {
    int32_t width;
    int32_t height;
    uint32_t* pixels;
};

}  // namespace vst
