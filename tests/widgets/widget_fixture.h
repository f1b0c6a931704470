// An offscreen frame for widget tests, with the mouse as a user moves it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/vstgui.h"

namespace quelvar {
namespace test {

// Records the edit brackets a frame reports for its controls, as the editor base passes them
// to the host.
struct EditRecorder : VSTGUI::VSTGUIEditorInterface {
    std::vector<std::string> calls;
    void beginEdit(int32_t tag) override { calls.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { calls.push_back("end " + std::to_string(tag)); }
};

// Records the values a control reports to its listener.
struct ValueRecorder : VSTGUI::CControlListener {
    std::vector<float> values;
    void valueChanged(VSTGUI::CControl* control) override { values.push_back(control->getValue()); }
};

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, width, height), nullptr, &edits);
    }
    void TearDown() override { frame->forget(); }

    // A user's click: the pointer arrives, presses, releases.
    void click(double x, double y, int32_t buttons = VSTGUI::kLButton) {
        frame->moveMouse(VSTGUI::CPoint(x, y), 0);
        frame->pressMouse(VSTGUI::CPoint(x, y), buttons);
        frame->releaseMouse(VSTGUI::CPoint(x, y), 0);
        frame->idle();
    }
    void drag(double x, double y1, double y2, int32_t buttons, int steps = 8) {
        frame->moveMouse(VSTGUI::CPoint(x, y1), 0);
        frame->pressMouse(VSTGUI::CPoint(x, y1), buttons);
        for (int i = 1; i <= steps; ++i)
            frame->moveMouse(VSTGUI::CPoint(x, y1 + (y2 - y1) * i / steps), buttons);
        frame->releaseMouse(VSTGUI::CPoint(x, y2), 0);
        frame->idle();
    }
    VSTGUI::CColor pixel(int x, int y) const { return frame->readPixel(x, y); }
    std::vector<VSTGUI::CColor> pixels() const {
        std::vector<VSTGUI::CColor> all;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) all.push_back(frame->readPixel(x, y));
        return all;
    }

    int width = 208;
    int height = 240;
    EditRecorder edits;
    VSTGUI::CFrame* frame = nullptr;
};

inline bool Near(const VSTGUI::CColor& a, const VSTGUI::CColor& b, int tolerance = 2) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

}  // namespace test
}  // namespace quelvar
