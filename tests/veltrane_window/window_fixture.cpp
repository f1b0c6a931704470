/*
 * Builds a Veltrane effect with its editor, wraps it in a host instance started at 44100 Hz with
 * 64-sample blocks, and opens an offscreen view that it idles once. Clicks go to the dispatcher's
 * vendor-specific offscreen mouse request, and TakeEvents returns only the editor calls that came
 * after its last call.
 */
#include "tests/veltrane_window/window_fixture.h"

#include "framework/base_dll_edit.h"

namespace veltrane_window {

using namespace QuelvarEffects::Veltrane;

Spot FieldCentre(int panel, int k) {
    // Columns and rows of the 296 x 63 panels at x = 328.
    static const double column[10] = {390, 390, 481, 481, 434, 434, 529, 529, 573, 573};
    // Example: FieldCentre(0, 2) gives x = 481 + 22 = 503 and y = PanelTop(0) + 20 + 7 = 67 + 27 =
    // 94.
    const double row = k % 2 == 0 ? 20 : 42;  // pan fields on the upper row, pitch on the lower
    return {column[k] + 22, PanelTop(panel) + row + 7};
}

Window::Window(int program, bool open) {
    plugin = new QuelvarEffects::BaseDLLEdit<BaseDLL, Editor>(quelvar::host::hostCallback);
    instance = std::make_unique<quelvar::host::Instance>(plugin->getAeffect());
    instance->start(44100.0f, 64);
    instance->setProgram(program);
    view = std::make_unique<quelvar::host::OffscreenEditor>(*instance);
    if (open) {
        EXPECT_TRUE(view->open());
        view->idle();
    }
    // Drops the calls made while building and opening, so a test's first TakeEvents reports only
    // what the test caused.
    TakeEvents();
}

Window::~Window() {
    // The view is reset before the instance because it was built on it.
    view.reset();
    instance.reset();  // closes and deletes the effect
}

void Window::ClickWithoutIdle(double x, double y, int32_t buttons) {
    // A click is a down and then an up at the same spot.
    for (int32_t kind : {vst::kMouseDown, vst::kMouseUp}) {
        vst::OffscreenMouse event{kind, buttons, x, y};
        instance->dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenMouse,
                           &event);
    }
}

bool Window::PanelShown(int i) {
    CPParamEdit* panel = editor().Panel(i);
    return panel && editor().getFrame()->isChild(panel);
}

std::string Window::BoxText(int panel, int k) { return editor().Panel(panel)->Box(k)->getText(); }

void Window::Snap() { ASSERT_TRUE(view->picture(picture)); }

uint32_t Window::Pixel(int x, int y) {
    // Rows are picture.width pixels long; the mask keeps the low 24 bits as 0xRRGGBB.
    return picture.pixels[static_cast<size_t>(y) * picture.width + x] & 0xFFFFFF;
}

void Window::SavePng(const std::string& path) {
    std::string error;
    quelvar::host::writePng(picture, path, error);
}

quelvar::host::HostEvents Window::TakeEvents() {
    quelvar::host::HostEvents all = instance->events(), recent;
    recent.editorCalls.assign(all.editorCalls.begin() + static_cast<long>(seenCalls),
                              all.editorCalls.end());
    // Stored after the slice so that the next call starts after these calls.
    seenCalls = all.editorCalls.size();
    for (const auto& call : recent.editorCalls) {
        if (call.opcode == vst::audioMasterAutomate)
            recent.automations.push_back({call.index, call.value});
        if (call.opcode == vst::audioMasterBeginEdit) ++recent.beginEdits;
        if (call.opcode == vst::audioMasterEndEdit) ++recent.endEdits;
    }
    return recent;
}

}  // namespace veltrane_window
