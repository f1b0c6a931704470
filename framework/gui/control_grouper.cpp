/*
 * Keeps each of two groups as a fixed array of up to 100 control pointers with a count and an
 * in-frame flag, and every add or removal checks that flag so that, while a frame is set, a
 * group's controls are in the frame exactly while its flag is on. Group numbers outside 0 and 1
 * change nothing and read back as empty.
 */
#include "framework/gui/control_grouper.h"

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

ControlGrouper::ControlGrouper(VSTGUI::CFrame* frame) : frame(frame) {}

bool ControlGrouper::AddControl(VSTGUI::CControl* control, int group) {
    // The count is checked before the write, so a group already holding 100 controls refuses the
    // control rather than writing past the array.
    if (!control || !ValidGroup(group) || memberCount[group] >= kCapacity) return false;
    members[group][memberCount[group]++] = control;
    if (inFrame[group] && frame) frame->addView(control);
    return true;
}

void ControlGrouper::RemoveControl(VSTGUI::CControl* control, int group) {
    if (!ValidGroup(group)) return;
    int& count = memberCount[group];
    int i = 0;
    while (i < count && members[group][i] != control) ++i;
    if (i == count) return;
    if (inFrame[group] && frame) frame->removeView(control, false);
    // Later members shift down one place so the group keeps its order, and the freed last slot is
    // cleared.
    for (int j = i; j < count - 1; ++j) members[group][j] = members[group][j + 1];
    members[group][--count] = nullptr;
}

void ControlGrouper::AddGroupToFrame(int group, bool) {
    // A second call for a group already in the frame returns here, so no control is added to the
    // frame twice.
    if (!ValidGroup(group) || inFrame[group]) return;
    if (frame)
        for (int i = 0; i < memberCount[group]; ++i) frame->addView(members[group][i]);
    inFrame[group] = true;
}

void ControlGrouper::RemoveGroupFromFrame(int group) {
    if (!ValidGroup(group) || !inFrame[group]) return;
    if (frame)
        for (int i = 0; i < memberCount[group]; ++i) frame->removeView(members[group][i], false);
    inFrame[group] = false;
}

int ControlGrouper::Count(int group) const { return ValidGroup(group) ? memberCount[group] : 0; }

VSTGUI::CControl* ControlGrouper::Member(int group, int index) const {
    if (!ValidGroup(group) || index < 0 || index >= memberCount[group]) return nullptr;
    return members[group][index];
}

bool ControlGrouper::InFrame(int group) const { return ValidGroup(group) && inFrame[group]; }

}  // namespace QuelvarEffects
