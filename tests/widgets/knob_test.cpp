#include "framework/gui/knob.h"

#include <cmath>

#include "framework/gui/label.h"
#include "tests/widgets/widget_fixture.h"

namespace {

using namespace VSTGUI;
using quelvar::test::Near;
using QuelvarEffects::Knob;
using QuelvarEffects::Label;

const CColor kKnobColour(128, 128, 196);

// Brasquel's Depth knob: 80 wide, 96 high, so its dial square is (16, 124)-(96, 204), centred
// on (56, 164) with radius 40.
class KnobTest : public quelvar::test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        knob = new Knob(CRect(16, 108, 96, 204), &listener, 7, *frame, nullptr, kKnobColour,
                        "Depth", "%", CPoint(0, 0), CPoint(0, 0));
        frame->addView(knob);
        knob->setValue(0.5f, "0");
        frame->idle();
    }
    quelvar::test::ValueRecorder listener;
    Knob* knob = nullptr;
};

TEST_F(KnobTest, LeftDragTurnsItWithinItsRangeInOneEdit) {
    drag(56, 160, 60, kLButton);  // 100 pixels up from 0.5: past the top
    EXPECT_EQ(knob->getValue(), 1.0f);
    ASSERT_FALSE(listener.values.empty());
    EXPECT_EQ(listener.values.back(), 1.0f);
    for (size_t i = 1; i < listener.values.size(); ++i)
        EXPECT_GE(listener.values[i], listener.values[i - 1]);
    EXPECT_EQ(edits.calls, (std::vector<std::string>{"begin 7", "end 7"}));
}

TEST_F(KnobTest, DragDistancesMapOntoTheRange) {
    struct Case {
        float start;
        double dy;  // positive downwards, as the pointer moves
        float expected;
    } cases[] = {
        {0.0f, -160, 1.0f}, {0.0f, -80, 0.5f},   {0.5f, 80, 0.0f},
        {0.5f, 200, 0.0f},  {0.25f, -16, 0.35f},
    };
    for (const Case& c : cases) {
        knob->setValue(c.start, "");
        drag(56, 160, 160 + c.dy, kLButton);
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-6) << c.start << " " << c.dy;
    }
}

TEST_F(KnobTest, ReturningToTheStartingRowKeepsTheLastValue) {
    frame->moveMouse(CPoint(56, 160), 0);
    frame->pressMouse(CPoint(56, 160), kLButton);
    frame->moveMouse(CPoint(56, 144), kLButton);
    frame->moveMouse(CPoint(56, 160), kLButton);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    // A value the editor echoes back during the drag does not end it.
    knob->setValue(0.6f, "20");
    EXPECT_TRUE(knob->Dragging());
    frame->releaseMouse(CPoint(56, 160), 0);
    EXPECT_FALSE(knob->Dragging());
}

// Taken out of the frame mid-drag (its group hidden), the knob ends its edit and its drag; back
// in the frame, the next drag is a new edit that starts from where the knob now stands.
TEST_F(KnobTest, ACancelledDragEndsAndTheNextDragStartsAfresh) {
    frame->moveMouse(CPoint(56, 160), 0);
    frame->pressMouse(CPoint(56, 160), kLButton);
    frame->moveMouse(CPoint(56, 144), kLButton);
    frame->removeView(knob, false);
    EXPECT_FALSE(knob->Dragging());
    frame->releaseMouse(CPoint(56, 144), 0);
    frame->addView(knob);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);

    drag(56, 120, 104, kLButton);  // 16 pixels up: a tenth of the range
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-6);
    EXPECT_EQ(edits.calls, (std::vector<std::string>{"begin 7", "end 7", "begin 7", "end 7"}));
}

TEST_F(KnobTest, OtherButtonsChangeNothingAndSendNothing) {
    for (int32_t buttons : {int32_t(kRButton), int32_t(kMButton), kRButton | kShift}) {
        drag(56, 160, 40, buttons);
        EXPECT_EQ(knob->getValue(), 0.5f);
    }
    EXPECT_TRUE(listener.values.empty());
    EXPECT_TRUE(edits.calls.empty());
}

// The dial is the 270 degrees over the top; the notch below the centre shows the background.
TEST_F(KnobTest, DialLeavesItsNotchBelowTheCentreAndPointsByValue) {
    EXPECT_EQ(knob->DarkColor(), CColor(85, 85, 130));
    EXPECT_TRUE(Near(pixel(56, 183), kBlackCColor)) << "notch";
    EXPECT_TRUE(Near(pixel(30, 150), CColor(85, 85, 130))) << "dial, upper left";
    EXPECT_TRUE(Near(pixel(56, 130), kKnobColour)) << "pointer straight up at 0.5";

    knob->setValue(0.0f, "-100");
    frame->idle();
    EXPECT_TRUE(Near(pixel(56, 130), CColor(85, 85, 130)));
    // At 0 the pointer runs toward the lower-left rim, stopping 2 pixels short of it.
    const double r = 38 - 4;
    EXPECT_TRUE(Near(pixel(static_cast<int>(56 - r * std::sqrt(0.5)),
                           static_cast<int>(164 + r * std::sqrt(0.5))),
                     kKnobColour));
}

TEST(KnobLayout, TextsAreBoundedAndASquareKnobHasNoCaptionBand) {
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    CColor white(255, 255, 255);
    Knob square(CRect(0, 0, 40, 40), nullptr, 0, *frame, nullptr, white,
                "A caption far longer than twenty bytes", "", CPoint(), CPoint());
    EXPECT_EQ(square.TextHeight(), 0);
    EXPECT_EQ(square.DarkColor(), CColor(170, 170, 170));
    square.setValue(0.3f, "a value text longer than the field");
    EXPECT_EQ(std::string(square.ValueText()), "a value text longer");
    frame->forget();
}

TEST_F(KnobTest, LabelKeepsItsOwnAlignment) {
    Label* label = new Label(CRect(10, 10, 110, 30), kRightText);
    label->setFont(kNormalFont);
    label->setFontColor(kWhiteCColor);
    label->setBackColor(kBlackCColor);
    label->setHoriAlign(kLeftText);
    label->SetText("ii");
    frame->addView(label);
    frame->idle();
    bool inkLeft = false, inkRight = false;
    for (int y = 12; y < 28; ++y)
        for (int x = 12; x < 108; ++x)
            if (pixel(x, y).red > 128) (x < 60 ? inkLeft : inkRight) = true;
    EXPECT_FALSE(inkLeft);
    EXPECT_TRUE(inkRight);
}

}  // namespace
