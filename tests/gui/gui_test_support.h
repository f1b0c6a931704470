#pragma once
// Small helpers for the toolkit tests: PNG bytes made on the fly and a view that paints a
// colour and writes down what happens to it.
#include "platform/gui/vstgui.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace gui_test {

// PNG bytes of a w x h image filled with `color`.
std::vector<unsigned char> solidPng(int w, int h, VSTGUI::CColor color);

// Fills its rectangle with `color`; logs "<name>:<event>" for every mouse event it gets.
class Probe : public VSTGUI::CView {
public:
    Probe(const char* name, const VSTGUI::CRect& r, std::vector<std::string>* log,
          bool handles = true)
        : CView(r), name(name), log(log), handles(handles) {}

    std::atomic<VSTGUI::CColor> color{VSTGUI::kRedCColor};
    int draws = 0;
    // Runs inside onMouseDown, before answering.
    std::function<void()> onPress;

    void draw(VSTGUI::CDrawContext* context) override {
        ++draws;
        context->setFillColor(color.load());
        context->drawRect(size, VSTGUI::kDrawFilled);
    }
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        note("down");
        if (onPress) onPress();
        return answer();
    }
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        note("up");
        return answer();
    }
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        note("moved");
        return answer();
    }
    VSTGUI::CMouseEventResult onMouseCancel() override {
        note("cancel");
        return VSTGUI::kMouseEventHandled;
    }
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint&,
                                             const VSTGUI::CButtonState&) override {
        note("entered");
        return VSTGUI::kMouseEventHandled;
    }
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        note("exited");
        return VSTGUI::kMouseEventHandled;
    }

private:
    void note(const char* what) {
        if (log) log->push_back(name + ":" + what);
    }
    VSTGUI::CMouseEventResult answer() const {
        return handles ? VSTGUI::kMouseEventHandled : VSTGUI::kMouseEventNotHandled;
    }
    std::string name;
    std::vector<std::string>* log;
    bool handles;
};

}  // namespace gui_test
