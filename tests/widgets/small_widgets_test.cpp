/*
 * Tests small widgets, each built on its own without a frame. They cover where a dB scale puts its
 * marks, and how a live log wraps text into a ring of fixed-width rows. They also check how that
 * log formats numbers and how it behaves when its view is too small. The program's shared Log is
 * checked to write only while a LiveLog is attached to it, and a register button to keep its own
 * copy of its caption and track hover.
 */
#include <cmath>
#include <limits>
#include <string>

#include "framework/gui/db_label.h"
#include "framework/gui/live_log.h"
#include "framework/gui/register_online_button.h"
#include "tests/widgets/widget_fixture.h"

namespace {

using namespace VSTGUI;
using QuelvarEffects::DBLabel;
using QuelvarEffects::LiveLog;
using QuelvarEffects::LogMsg;

// All kMarks positions are checked; each expected row lies inside the view's vertical span of 48
// to 243.
TEST(DBLabel, MarksStandWhereTheirGainsReach) {
    DBLabel scale(CRect(0, 48, 20, 243), kBlackCColor, kWhiteCColor, 1.2f);
    const int expected[] = {70, 88, 104, 118, 130, 151, 187, 231};
    for (int i = 0; i < DBLabel::kMarks; ++i) EXPECT_EQ(scale.LabelY(i), expected[i]) << i;
}

// lineChars 10 and 3 lines: 84 x 66 pixels.
LiveLog SmallLog() { return LiveLog(CRect(0, 0, 84, 66), nullptr, 0); }

// Rows count from the top and the line being written sits in the last row. Each LogMsg(0) ends a
// line, so after four ended lines only "three" and "four" remain above the empty current line.
TEST(LiveLog, WrapsAtTheLineEndAndShowsTheOldestLineFirst) {
    LiveLog log = SmallLog();
    ASSERT_EQ(log.LineChars(), 10);
    ASSERT_EQ(log.LineCountInRing(), 3);
    log << "12345678"
        << "abcd";
    EXPECT_EQ(std::string(log.Row(1)), "12345678ab");
    EXPECT_EQ(std::string(log.Row(2)), "cd");

    LiveLog ring = SmallLog();
    for (const char* text : {"one", "two", "three", "four"}) ring << text << LogMsg(0);
    EXPECT_EQ(std::string(ring.Row(0)), "three");
    EXPECT_EQ(std::string(ring.Row(1)), "four");
    EXPECT_EQ(std::string(ring.Row(2)), "");

    LiveLog exact = SmallLog();
    exact << "0123456789";  // fills the line exactly: a new, empty line follows
    EXPECT_EQ(std::string(exact.Row(1)), "0123456789");
    EXPECT_EQ(std::string(exact.Row(2)), "");
}

TEST(LiveLog, WritesNumbersWithCutDecimals) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {2.5f, "2.500"},
        {0.0625f, "0.062"},
        {-1.5f, "-1.500"},
        {0.0f, "0.000"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {3000000.0f, "3000000.000"},
    };
    // Each value gets a fresh 300-pixel-wide log, wide enough for "3000000.000", so its text is
    // the only thing in the last row.
    for (const Case& c : cases) {
        LiveLog log(CRect(0, 0, 300, 66), nullptr, 0);
        log << c.value;
        EXPECT_EQ(std::string(log.Row(2)), c.text) << c.value;
    }
    LiveLog log(CRect(0, 0, 300, 66), nullptr, 0);
    log << -42;
    EXPECT_EQ(std::string(log.Row(2)), "-42");
}

// Views too small for one character or one line keep nothing and never loop; writing to the
// program's log while none exists does nothing.
TEST(LiveLog, TinyViewsAndAMissingLogAreHarmless) {
    // Each size is too narrow or too short for the log to hold a character or a line, so writing
    // every kind of value must leave Row(0) empty.
    for (CRect size :
         {CRect(0, 0, 29, 100), CRect(0, 0, 100, 37), CRect(0, 0, 0, 0), CRect(0, 0, 10, 10)}) {
        LiveLog log(size, nullptr, 0);
        log << "some text" << LogMsg(0) << 1.5f << 7;
        EXPECT_EQ(std::string(log.Row(0)), "");
    }
    QuelvarEffects::Log << "Created Log" << LogMsg(0) << 1.0f << 3;
    EXPECT_EQ(QuelvarEffects::Log.log, nullptr);

    // The log is attached for one line only and detached again, so no later test writes into this
    // stack object.
    LiveLog target = SmallLog();
    QuelvarEffects::Log.log = &target;
    QuelvarEffects::Log << "Created" << LogMsg(0);
    QuelvarEffects::Log.log = nullptr;
    EXPECT_EQ(std::string(target.Row(1)), "Created");
}

TEST(RegisterOnlineButton, KeepsItsOwnCaptionAndTakesOnlyLeftClicks) {
    std::string caption = "Register online";
    QuelvarEffects::RegisterOnlineButton button(10, 20, nullptr, caption.c_str());
    // The caption is checked after its source string changes, so the button must have kept its own
    // copy.
    caption.assign("something else entirely");
    EXPECT_EQ(std::string(button.Caption()), "Register online");
    EXPECT_EQ(button.getViewSize(), CRect(10, 20, 128, 38));
    CPoint where(20, 30);
    EXPECT_EQ(button.onMouseDown(where, kRButton), kMouseEventNotHandled);
    button.onMouseEntered(where, 0);
    EXPECT_TRUE(button.Hover());
    button.onMouseExited(where, 0);
    EXPECT_FALSE(button.Hover());
}

}  // namespace
