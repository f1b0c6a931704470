#include "framework/gui/window_views.h"

#include "framework/gui/help.h"

#include <utility>

namespace QuelvarEffects {

WindowViews::WindowViews() = default;

// An editor releases its window when it closes; this only guards one that never did.
WindowViews::~WindowViews() { Release(kLeaveSlots); }

void WindowViews::Begin(VSTGUI::CFrame* newFrame) {
    Release();  // an editor opening again without a close
    frame = newFrame;
    grouper = std::make_unique<ControlGrouper>(frame);
}

void WindowViews::Keep(VSTGUI::CBaseObject* object, VSTGUI::CView* view, void* slot,
                       void (*clear)(void*)) {
    kept.push_back({object, view, slot, clear});
}

void WindowViews::AddHelpAndShow(Help* panel) {
    help = Own(panel);
    frame->addView(help);
    grouper->AddGroupToFrame(0, false);
}

// A host may leave this by a jump, out of the window's close on the X server or out of its
// handling of an edit that a cancelled gesture ends: done again, it releases what is left, each
// object still exactly once.
void WindowViews::Release(Slots slots) {
    if (frame) frame->closeWindow();
    // Out of the frame first, whether the help panel holds group 0 or not, so that each object
    // is released here exactly once and the frame forgets none of them.
    if (grouper) {
        grouper->RemoveGroupFromFrame(0);
        grouper->RemoveGroupFromFrame(1);
    }
    for (const Kept& k : kept) {
        if (frame && k.view) frame->removeView(k.view, false);
        if (k.clear && slots == kClearSlots) k.clear(k.slot);
    }
    // Later objects may point at earlier ones (a graph at its panels): they go first.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) it->object->forget();
    kept.clear();
    grouper.reset();
    help = nullptr;
    if (frame) std::exchange(frame, nullptr)->forget();
}

}  // namespace QuelvarEffects
