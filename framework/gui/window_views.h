// Every view and image a window makes while it is open, and the one place they are released.
//
// A window hands each object it makes to Own (kept, not shown), AddControl (kept and put in
// group 0, the controls the help panel hides) or AddHelpAndShow (kept and put in the frame
// itself). Release, when the window closes, takes everything out of the frame, releases each
// object once and clears the editor's pointer to it, whether the help panel holds group 0 out
// of the frame at that moment or not. A window therefore never forgets a view of its own.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "framework/gui/control_grouper.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class Help;

class WindowViews {
    // The slot's type alone decides T: a new object of a derived class fills a base pointer.
    template <class T>
    using Exactly = typename std::common_type<T>::type;

public:
    WindowViews();
    ~WindowViews();
    WindowViews(const WindowViews&) = delete;
    WindowViews& operator=(const WindowViews&) = delete;

    // UI thread, first in open, as soon as the frame exists: the set takes the frame's
    // reference and makes an empty grouper on it.
    void Begin(VSTGUI::CFrame* frame);

    // UI thread, in open: keeps `object` (a view or an image) until Release, which forgets it
    // and sets `slot` back to null. The object's reference passes to this set.
    template <class T>
    T* Own(T*& slot, Exactly<T>* object) {
        slot = object;
        Keep(object, ViewOf(object), &slot, [](void* s) { *static_cast<T**>(s) = nullptr; });
        return object;
    }
    // The same for an object the window reaches through no pointer of its own.
    template <class T>
    T* Own(T* object) {
        Keep(object, ViewOf(object), nullptr, nullptr);
        return object;
    }

    // UI thread, in open: kept as Own does, and added to group 0.
    template <class C>
    C* AddControl(C*& slot, Exactly<C>* control) {
        grouper->AddControl(Own(slot, control), 0);
        return control;
    }
    template <class C>
    C* AddControl(C* control) {
        grouper->AddControl(Own(control), 0);
        return control;
    }

    // UI thread, last in open: the help panel in the frame itself, in no group (it takes group
    // 0 out while it is open), then group 0 into the frame.
    void AddHelpAndShow(Help* panel);

    // UI thread, when the window closes: see the top of this file. The frame is forgotten last.
    // Nothing happens when nothing is held. An editor being destroyed leaves its pointers as
    // they are (kLeaveSlots): those of a derived window are gone by then.
    enum Slots { kClearSlots, kLeaveSlots };
    void Release(Slots slots = kClearSlots);

    ControlGrouper* Grouper() const { return grouper.get(); }
    Help* HelpPanel() const { return help; }

private:
    struct Kept {
        VSTGUI::CBaseObject* object;
        VSTGUI::CView* view;  // null for an image
        void* slot;
        void (*clear)(void* slot);
    };

    template <class T>
    static VSTGUI::CView* ViewOf(T* object) {
        if constexpr (std::is_base_of_v<VSTGUI::CView, T>)
            return object;
        else
            return nullptr;
    }
    void Keep(VSTGUI::CBaseObject* object, VSTGUI::CView* view, void* slot, void (*clear)(void*));

    VSTGUI::CFrame* frame = nullptr;
    std::vector<Kept> kept;
    std::unique_ptr<ControlGrouper> grouper;
    Help* help = nullptr;
};

}  // namespace QuelvarEffects
