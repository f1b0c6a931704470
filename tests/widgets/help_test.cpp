#include "framework/gui/help.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/gui/control_grouper.h"
#include "tests/support/scratch_dir.h"
#include "tests/widgets/widget_fixture.h"

namespace {

using namespace VSTGUI;
using quelvar::test::Near;
using QuelvarEffects::ControlGrouper;
using QuelvarEffects::Help;

const char* const kAbout[] = {"first about line", "second about line"};

// A window of 208 x 240 with two red controls in group 0 and the panel over them. The header
// spans x 108..208, y 0..20; its thirds split at 141 and 174.
class HelpTest : public quelvar::test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        for (int i = 0; i < 42; ++i) lines.push_back("help line " + std::to_string(i));
        for (const std::string& line : lines) text.push_back(line.c_str());
        text.push_back("EOF");
        grouper = std::make_unique<ControlGrouper>(frame);
        for (CParamDisplay*& control : controls) {
            control = new CParamDisplay(&control == &controls[0] ? CRect(20, 60, 90, 120)
                                                                 : CRect(110, 60, 190, 120));
            control->setBackColor(kRedCColor);
            grouper->AddControl(control, 0);
        }
        help =
            new Help(CRect(0, 0, 208, 240), CRect(41.6, 210, 166.4, 228), grouper.get(),
                     text.data(), kAbout, "Test HELP", "Test about", 2, 12, 12, kNormalFontSmall);
        frame->addView(help);
        grouper->AddGroupToFrame(0, false);
        frame->idle();
    }
    void TearDown() override {
        grouper->AddGroupToFrame(0, false);  // the frame releases the controls it holds
        FrameFixture::TearDown();
    }

    // The top of the magenta thumb in the scroll column, or -1.
    int ThumbTop() const {
        for (int y = 45; y < 240; ++y)
            if (Near(pixel(6, y), kMagentaCColor)) return y;
        return -1;
    }
    int ThumbHeight() const {
        const int top = ThumbTop();
        int y = top;
        while (y < 240 && Near(pixel(6, y), kMagentaCColor)) ++y;
        return y - top;
    }

    std::vector<std::string> lines;
    std::vector<const char*> text;
    std::unique_ptr<ControlGrouper> grouper;
    CParamDisplay* controls[2] = {};
    Help* help = nullptr;
};

TEST_F(HelpTest, OpensOverTheControlsScrollsWithinTheTextAndClosesToTheSamePicture) {
    const auto before = pixels();
    ASSERT_TRUE(Near(pixel(25, 65), kRedCColor));

    click(130, 10);  // "HELP"
    ASSERT_TRUE(help->isOpen());
    EXPECT_FALSE(help->AboutShown());
    EXPECT_FALSE(frame->isChild(controls[0]));
    EXPECT_FALSE(frame->isChild(controls[1]));
    EXPECT_TRUE(Near(pixel(25, 65), kBlackCColor));
    EXPECT_EQ(ThumbTop(), 45);
    EXPECT_EQ(ThumbHeight(), 54);  // 16 x 12 x 12 / 42, cut

    // The left third shows later lines until the last one is on the last row.
    for (int i = 0; i < 35; ++i) click(120, 10);
    EXPECT_EQ(help->FirstLine(), 30);
    EXPECT_EQ(ThumbTop(), 45 + 138);
    // The right third goes back to line 0 and stops there.
    for (int i = 0; i < 35; ++i) click(200, 10);
    EXPECT_EQ(help->FirstLine(), 0);
    EXPECT_EQ(ThumbTop(), 45);

    click(120, 10);
    click(150, 10);  // the middle third: close
    EXPECT_FALSE(help->isOpen());
    EXPECT_TRUE(frame->isChild(controls[0]));
    frame->leaveWindow();
    frame->idle();
    EXPECT_TRUE(pixels() == before);

    click(130, 10);  // reopens where it was left
    EXPECT_EQ(help->FirstLine(), 1);
}

// Which clicks count: the left button alone, modifiers aside.
TEST_F(HelpTest, OnlyALeftClickOpensThePanel) {
    struct Case {
        int32_t buttons;
        bool opens;
    } cases[] = {
        {kRButton, false},         {kMButton, false},           {kLButton | kRButton, false},
        {kLButton | kShift, true}, {kLButton | kControl, true}, {kLButton, true},
    };
    for (const Case& c : cases) {
        CPoint where(130, 10);
        help->onMouseMoved(where, 0);
        const CMouseEventResult result = help->onMouseDown(where, c.buttons);
        EXPECT_EQ(help->isOpen(), c.opens) << c.buttons;
        EXPECT_EQ(result, c.opens ? kMouseEventHandled : kMouseEventNotHandled) << c.buttons;
        if (help->isOpen()) click(150, 10);
    }
}

TEST_F(HelpTest, AboutPageOpensFromItsHalfAndItsSupportAreaOpensTheSupportPage) {
    // A stand-in for the desktop's opener, found on the PATH, that notes the address it got.
    const quelvar::test::ScratchDir dir("help");
    ASSERT_TRUE(dir.made());
    const std::string record = dir / "opened";
    {
        std::ofstream opener(dir / "xdg-open");
        opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record << "'\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.str() + ":" + path).c_str(), 1);

    click(190, 10);  // "About..."
    ASSERT_TRUE(help->isOpen());
    EXPECT_TRUE(help->AboutShown());
    click(100, 150);  // elsewhere on the page: nothing
    EXPECT_TRUE(help->isOpen());

    // The support area's edges belong to it.
    click(41.6, 228);
    EXPECT_FALSE(help->isOpen());
    EXPECT_TRUE(frame->isChild(controls[0]));
    for (int i = 0; i < 200 && access(record.c_str(), R_OK) != 0; ++i) usleep(10000);
    std::ifstream opened(record);
    std::string address;
    std::getline(opened, address);
    EXPECT_NE(address.find("quelvar"), std::string::npos);
    setenv("PATH", path.c_str(), 1);
}

TEST_F(HelpTest, RedrawsOnlyWhenTheLitPartChanges) {
    click(130, 10);
    frame->idle();
    struct Step {
        double x;
        bool redraw;
    } steps[] = {{115, true}, {125, false}, {140, false}, {142, true}, {170, false}, {180, true}};
    for (const Step& s : steps) {
        frame->moveMouse(CPoint(s.x, 10), 0);
        EXPECT_EQ(help->isDirty(), s.redraw) << s.x;
        frame->idle();
    }
    // Closed, only a redraw that touches the header (edges included) draws the panel.
    click(150, 10);
    EXPECT_TRUE(help->checkUpdate(CRect(0, 20, 108, 40)));
    EXPECT_FALSE(help->checkUpdate(CRect(0, 21, 108, 40)));
    EXPECT_FALSE(help->checkUpdate(CRect(0, 0, 107.5, 40)));
}

// A help text with nothing before its end marker draws an empty page.
TEST_F(HelpTest, EmptyHelpTextOpensAnEmptyPage) {
    const char* const empty[] = {"EOF"};
    Help* bare = new Help(CRect(0, 0, 208, 240), CRect(41.6, 210, 166.4, 228), nullptr, empty,
                          kAbout, "Empty", "About", 2, 12, 12, kNormalFontSmall);
    frame->removeView(help);
    frame->addView(bare);
    click(130, 10);
    click(120, 10);
    EXPECT_TRUE(bare->isOpen());
    EXPECT_EQ(bare->LineCount(), 0);
    EXPECT_EQ(bare->FirstLine(), 0);
    EXPECT_EQ(ThumbTop(), 45);  // the whole page: all of nothing fits
}

}  // namespace
