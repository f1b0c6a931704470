#include "framework/gui/control_grouper.h"

#include "tests/widgets/widget_fixture.h"

namespace {

using namespace VSTGUI;
using QuelvarEffects::ControlGrouper;
using GrouperTest = quelvar::test::FrameFixture;

std::vector<CView*> ViewsOf(CFrame* frame) {
    std::vector<CView*> views;
    for (int32_t i = 0; i < frame->getNbViews(); ++i) views.push_back(frame->getView(i));
    return views;
}

// The grouper never owns a control: the test keeps one reference to each and releases it.
TEST_F(GrouperTest, GroupsLeaveAndReturnInOrderKeepingChangesMadeMeanwhile) {
    ControlGrouper grouper(frame);
    CControl* a = new CControl(CRect(0, 0, 10, 10));
    CControl* b = new CControl(CRect(10, 0, 20, 10));
    CControl* c = new CControl(CRect(20, 0, 30, 10));
    CControl* late = new CControl(CRect(30, 0, 40, 10));
    for (CControl* control : {a, b, c, late}) control->remember();

    grouper.AddControl(a, 0);
    grouper.AddControl(b, 0);
    EXPECT_EQ(frame->getNbViews(), 0);  // out of the frame until the group is added
    grouper.AddGroupToFrame(0, false);
    grouper.AddControl(c, 0);  // in at once: its group is in the frame
    EXPECT_EQ(ViewsOf(frame), (std::vector<CView*>{a, b, c}));

    grouper.RemoveGroupFromFrame(0);
    EXPECT_EQ(frame->getNbViews(), 0);
    grouper.AddControl(late, 0);  // joins with the group
    grouper.RemoveControl(b, 0);  // does not come back
    EXPECT_EQ(frame->getNbViews(), 0);
    grouper.AddGroupToFrame(0, true);
    grouper.AddGroupToFrame(0, true);  // already in: nothing
    EXPECT_EQ(ViewsOf(frame), (std::vector<CView*>{a, c, late}));

    grouper.RemoveControl(c, 0);  // in the frame: taken out, not released
    EXPECT_EQ(ViewsOf(frame), (std::vector<CView*>{a, late}));
    EXPECT_EQ(c->getNbReference(), 2);
    grouper.RemoveGroupFromFrame(0);
    for (CControl* control : {a, b, c, late}) {
        EXPECT_EQ(control->getNbReference(), 2);
        control->forget();
        control->forget();
    }
}

TEST_F(GrouperTest, RefusesBeyondCapacityAndIgnoresStrangers) {
    ControlGrouper grouper(frame);
    std::vector<CControl*> controls;
    for (int i = 0; i <= ControlGrouper::kCapacity; ++i)
        controls.push_back(new CControl(CRect(0, 0, 1, 1)));
    for (int i = 0; i < ControlGrouper::kCapacity; ++i)
        EXPECT_TRUE(grouper.AddControl(controls[i], 1));
    EXPECT_FALSE(grouper.AddControl(controls.back(), 1));
    EXPECT_FALSE(grouper.AddControl(controls[0], 2));  // no such group
    EXPECT_EQ(grouper.Count(1), ControlGrouper::kCapacity);

    grouper.RemoveControl(controls.back(), 1);  // never held: nothing
    grouper.RemoveControl(controls[0], 0);      // held by the other group: nothing
    EXPECT_EQ(grouper.Count(1), ControlGrouper::kCapacity);
    grouper.RemoveControl(controls[0], 1);
    EXPECT_EQ(grouper.Count(1), ControlGrouper::kCapacity - 1);
    EXPECT_EQ(grouper.Member(1, 0), controls[1]);
    for (CControl* control : controls) control->forget();
}

}  // namespace
