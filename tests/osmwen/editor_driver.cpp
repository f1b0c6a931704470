/*
 * Drives a plug-in window offscreen through the instance's dispatcher, always with the
 * vendor-specific offscreen magic for opening, reading the picture and sending the mouse. The
 * constructor opens the window and idles once, and the destructor closes it only if it opened.
 * Each mouse helper goes through `mouse`, and `click` and `drag` end with an idle so the window
 * handles the events before a picture is read.
 */
#include "tests/osmwen/editor_driver.h"

#include "platform/vst/offscreen_editor.h"

namespace quelvar {
namespace test {

WindowDriver::WindowDriver(const host::Instance& instance) : instance(instance) {
    // A nonzero reply from the open request means the window exists; the idle below runs either
    // way.
    isOpen =
        instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenOpen) != 0;
    idle();
}

WindowDriver::~WindowDriver() {
    if (isOpen) instance.dispatch(vst::effEditClose);
}

void WindowDriver::idle(int times) const {
    for (int i = 0; i < times; ++i) instance.dispatch(vst::effEditIdle);
}

Picture WindowDriver::picture() const {
    Picture p;
    // Takes two calls: the first, with null pixels, fills in only the size, and the second copies
    // pixels into a buffer of that size.
    vst::OffscreenPicture request{0, 0, nullptr};
    instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenPicture,
                      &request);
    p.width = request.width;
    p.height = request.height;
    // Widens to size_t before multiplying so a large width times height cannot overflow int.
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    request.pixels = p.pixels.data();
    instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenPicture,
                      &request);
    return p;
}

void WindowDriver::mouse(int kind, int buttons, double x, double y) const {
    vst::OffscreenMouse event{kind, buttons, x, y};
    instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenMouse, &event);
}

void WindowDriver::press(double x, double y, bool right) const {
    mouse(vst::kMouseDown, right ? vst::kMouseRight : vst::kMouseLeft, x, y);
}

void WindowDriver::move(double x, double y, bool buttonDown) const {
    // A move holds the left button by default, as a drag needs.
    mouse(vst::kMouseMove, buttonDown ? vst::kMouseLeft : 0, x, y);
}

void WindowDriver::release(double x, double y) const {
    mouse(vst::kMouseUp, vst::kMouseLeft, x, y);
}

void WindowDriver::click(double x, double y) const {
    press(x, y);
    release(x, y);
    idle();
}

void WindowDriver::drag(double x1, double y1, double x2, double y2, int steps) const {
    press(x1, y1);
    // Counting from 1 to steps makes the last move land exactly on the end point: from x 0 to 40
    // in 8 steps it moves to 5, 10 and so on up to 40; steps of 0 gives no moves.
    for (int i = 1; i <= steps; ++i) move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    release(x2, y2);
    idle();
}

}  // namespace test
}  // namespace quelvar
