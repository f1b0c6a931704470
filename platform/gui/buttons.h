#pragma once
// Mouse buttons and modifier keys of one mouse event, as bits.
#include <cstdint>

namespace VSTGUI {

enum CButton : int32_t {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,  // the command (super) key
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

constexpr int32_t kMouseButtonBits = kLButton | kMButton | kRButton | kButton4 | kButton5;
constexpr int32_t kModifierBits = kShift | kControl | kAlt | kApple;

class CButtonState {
public:
    constexpr CButtonState(int32_t state = 0) : state(state) {}
    int32_t getButtonState() const { return state; }
    int32_t getModifierState() const { return state & kModifierBits; }
    int32_t getMouseButtons() const { return state & kMouseButtonBits; }
    // True when the left button is the only mouse button down (modifiers allowed).
    bool isLeftButton() const { return getMouseButtons() == kLButton; }
    bool isRightButton() const { return getMouseButtons() == kRButton; }
    bool operator==(const CButtonState& o) const { return state == o.state; }
    bool operator!=(const CButtonState& o) const { return state != o.state; }
    int32_t operator&(int32_t bits) const { return state & bits; }
    int32_t operator|(int32_t bits) const { return state | bits; }
    operator int32_t() const { return state; }

private:
    int32_t state;
};

}  // namespace VSTGUI
