// Drives a plug-in's window the way our host does: offscreen, through the effect's dispatcher,
// with a user's mouse actions, and reads the picture back.
#pragma once

#include <cstdint>
#include <vector>

#include "host/vst_host.h"

namespace quelvar {
namespace test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top first

    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
    }
    bool operator==(const Picture& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

constexpr uint32_t Rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kGreen = Rgb(0, 255, 0);

class WindowDriver {
public:
    // Opens the instance's window offscreen; `opened` tells whether it did.
    explicit WindowDriver(const host::Instance& instance);
    ~WindowDriver();  // closes the window

    bool opened() const { return isOpen; }
    void idle(int times = 1) const;
    Picture picture() const;

    void press(double x, double y, bool right = false) const;
    void move(double x, double y, bool buttonDown = true) const;
    void release(double x, double y) const;
    void click(double x, double y) const;
    // Press at the first point, move in steps to the second, release there.
    void drag(double x1, double y1, double x2, double y2, int steps = 8) const;

private:
    void mouse(int kind, int buttons, double x, double y) const;
    const host::Instance& instance;
    bool isOpen = false;
};

}  // namespace test
}  // namespace quelvar
