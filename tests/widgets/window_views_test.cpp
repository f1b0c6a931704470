// A window's views are released in one place when it closes, whatever the help panel and the
// window's own hiding and showing have done with them.
#include "framework/gui/window_views.h"

#include <gtest/gtest.h>

#include "framework/gui/help.h"
#include "platform/gui/vstgui.h"

namespace {

using namespace VSTGUI;
using QuelvarEffects::Help;
using QuelvarEffects::WindowViews;

// Counts the views alive, so that a view released twice or never shows.
struct Counted : CControl {
    static int alive;
    explicit Counted(const CRect& size) : CControl(size) { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

const char* const kHelpLines[] = {"line", "EOF"};
const char* const kAboutLines[] = {"about"};

TEST(WindowViews, ReleasesEveryViewOnceWhereverItIs) {
    enum State { kShown, kHelpOpen, kTakenOutAgain };
    for (State state : {kShown, kHelpOpen, kTakenOutAgain}) {
        CFrame* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
        frame->remember();  // ours, to look at it after the release
        WindowViews views;
        views.Begin(frame);

        CControl* knob = nullptr;  // a base-class pointer filled with a derived view
        Counted* graph = nullptr;
        Counted* hidden = nullptr;
        views.AddControl(knob, new Counted(CRect(0, 30, 40, 70)));
        views.AddControl(graph, new Counted(CRect(50, 30, 150, 70)));
        views.Own(hidden, new Counted(CRect(160, 30, 200, 70)));  // a panel never shown
        views.AddHelpAndShow(new Help(CRect(0, 0, 200, 100), CRect(60, 80, 140, 90),
                                      views.Grouper(), kHelpLines, kAboutLines, "Help", "About", 1,
                                      4, 12, kNormalFontSmall));
        ASSERT_EQ(Counted::alive, 3);
        ASSERT_EQ(frame->getNbViews(), 3);  // the help panel and group 0

        if (state == kHelpOpen) {
            frame->moveMouse(CPoint(120, 10), 0);  // over "HELP"
            frame->pressMouse(CPoint(120, 10), kLButton);
            frame->releaseMouse(CPoint(120, 10), 0);
            ASSERT_TRUE(views.HelpPanel()->isOpen());
            ASSERT_EQ(frame->getNbViews(), 1);  // the controls are out of the frame
        } else if (state == kTakenOutAgain) {
            views.Grouper()->RemoveControl(graph, 0);
            ASSERT_EQ(frame->getNbViews(), 2);
        }

        views.Release();
        EXPECT_EQ(Counted::alive, 0) << state;
        EXPECT_EQ(knob, nullptr);
        EXPECT_EQ(graph, nullptr);
        EXPECT_EQ(hidden, nullptr);
        EXPECT_EQ(views.HelpPanel(), nullptr);
        EXPECT_EQ(views.Grouper(), nullptr);
        EXPECT_EQ(frame->getNbViews(), 0);
        EXPECT_EQ(frame->getNbReference(), 1);  // the set gave up its own

        views.Release();  // nothing left: nothing happens
        frame->forget();
    }
}

}  // namespace
