// Two groups of controls that enter and leave the editor's frame as a whole. The help panel
// takes group 0 out while it is open so the controls neither draw over it nor take its clicks.
// The grouper never owns a control: adding or removing one, or a whole group, releases nothing.
#pragma once

namespace VSTGUI {
class CFrame;
class CControl;
}  // namespace VSTGUI

namespace QuelvarEffects {

class ControlGrouper {
public:
    static constexpr int kGroups = 2;
    static constexpr int kCapacity = 100;

    explicit ControlGrouper(VSTGUI::CFrame* frame);

    // UI thread. Appends the control; it enters the frame at once when its group is in the
    // frame, else with the group later. False (and nothing changes) when the group is full, the
    // group number is out of range or the control is null.
    bool AddControl(VSTGUI::CControl* control, int group);
    // UI thread. Takes the control out of the group (and out of the frame, unreleased, when
    // the group is in it); later controls keep their order. A control the group does not hold
    // changes nothing.
    void RemoveControl(VSTGUI::CControl* control, int group);
    // UI thread. The second argument is kept for the callers' sake and has no effect.
    void AddGroupToFrame(int group, bool unused = false);
    void RemoveGroupFromFrame(int group);

    int Count(int group) const;
    VSTGUI::CControl* Member(int group, int index) const;
    bool InFrame(int group) const;

private:
    static bool ValidGroup(int group) { return group >= 0 && group < kGroups; }

    VSTGUI::CFrame* frame;
    VSTGUI::CControl* members[kGroups][kCapacity] = {};
    int memberCount[kGroups] = {};
    bool inFrame[kGroups] = {};
};

}  // namespace QuelvarEffects
