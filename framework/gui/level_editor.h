// The editor base of the windows that add a Render Level menu and dry and wet level sliders
// over a decibel scale to their knobs and graphs (Osmalith and Wendrick). A derived window
// places these shared controls; the rest, and where a new control goes, is WindowEditor's
// (window_editor.h).
#pragma once

#include "framework/gui/db_label.h"
#include "framework/gui/label.h"
#include "framework/gui/level_controls.h"
#include "framework/gui/window_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

// The effect's parameters the shared controls show.
struct LevelTags {
    int dryOut;
    int wetOut;
    int renderLevel;
};

template <class Effect>
class LevelEditor : public WindowEditor<Effect> {
public:
    // UI thread, from a control the user moved: the menu sends its entry's value, every other
    // control its own.
    void valueChanged(VSTGUI::CControl* control) override {
        const int tag = control->getTag();
        if (tag == tags.renderLevel) {
            if (control->isTypeOf("COptionMenu")) {
                const int entry = static_cast<VSTGUI::COptionMenu*>(control)->getCurrentIndex();
                this->plugin->setParameterAutomated(tag, RenderLevelValue(entry));
            }
        } else {
            WindowEditor<Effect>::valueChanged(control);
        }
    }

protected:
    static constexpr int kSliderBackId = 129;
    static constexpr int kSliderHandleId = 130;

    // Host's loading thread: reads the background's size; opens no display.
    LevelEditor(Effect* effect, LevelTags tags) : WindowEditor<Effect>(effect), tags(tags) {}

    // UI thread, first in open: the frame, and the sliders' images.
    bool openFrame(void* parentWindow) {
        if (!WindowEditor<Effect>::openFrame(parentWindow)) return false;
        using VSTGUI::CBitmap;
        using VSTGUI::CResourceDescription;
        this->views.Own(sliderBack, new CBitmap(CResourceDescription(kSliderBackId)));
        this->views.Own(sliderHandle, new CBitmap(CResourceDescription(kSliderHandleId)));
        return true;
    }

    // UI thread, in open: the Render Level menu and its caption.
    void addRenderMenu(const VSTGUI::CRect& menuRect, const VSTGUI::CRect& captionRect,
                       const char* caption) {
        this->views.AddControl(renderMenu,
                               MakeRenderLevelMenu(menuRect, this, tags.renderLevel,
                                                   this->plugin->getParameter(tags.renderLevel)));
        this->views.AddControl(MakeCaption(captionRect, caption, VSTGUI::kNormalFontSmall));
    }

    // UI thread, in open: the dry and wet sliders, their captions above them and the scale
    // between them.
    void addLevelSliders(const VSTGUI::CRect& dry, const VSTGUI::CRect& wet,
                         const VSTGUI::CRect& dryCaption, const VSTGUI::CRect& wetCaption,
                         const VSTGUI::CRect& scale) {
        WindowViews& views = this->views;
        views.AddControl(drySlider,
                         MakeLevelSlider(dry, this, tags.dryOut, sliderHandle, sliderBack));
        views.AddControl(wetSlider,
                         MakeLevelSlider(wet, this, tags.wetOut, sliderHandle, sliderBack));
        views.AddControl(MakeCaption(dryCaption, "dry", VSTGUI::kNormalFontVerySmall));
        views.AddControl(MakeCaption(wetCaption, "wet", VSTGUI::kNormalFontVerySmall));
        views.AddControl(new DBLabel(scale, VSTGUI::kBlackCColor, VSTGUI::kGreyCColor, 1.2f));
    }

    // UI thread, window open: a knob's, a slider's or the menu's value.
    void applyParameter(int32_t index, float value) final {
        if (this->showKnob(index, value)) return;
        if (index == tags.dryOut || index == tags.wetOut) {
            VSTGUI::CVerticalSlider* slider = index == tags.dryOut ? drySlider : wetSlider;
            if (slider) {
                slider->setValue(value);
                if (this->opened) slider->invalid();
            }
        } else if (index == tags.renderLevel && renderMenu) {
            renderMenu->setCurrent(RenderLevelEntry(value));
            if (this->opened) renderMenu->invalid();
        }
    }

    const LevelTags tags;
    VSTGUI::COptionMenu* renderMenu = nullptr;
    VSTGUI::CVerticalSlider* drySlider = nullptr;
    VSTGUI::CVerticalSlider* wetSlider = nullptr;
    VSTGUI::CBitmap* sliderBack = nullptr;
    VSTGUI::CBitmap* sliderHandle = nullptr;
};

}  // namespace QuelvarEffects
