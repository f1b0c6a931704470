// The editor base of the windows that mix a Render Level menu, dry and wet level sliders over a
// decibel scale and the help and about panel with their own knobs and graphs (Osmalith and
// Wendrick). It owns the frame, the control grouper, the background and slider images and those
// shared controls; a derived window places them, adds its own views and shows its own values.
#pragma once

#include "framework/gui/about_lines.h"
#include "framework/gui/aeff_gui_editor.h"
#include "framework/gui/control_grouper.h"
#include "framework/gui/db_label.h"
#include "framework/gui/help.h"
#include "framework/gui/label.h"
#include "framework/gui/level_controls.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

// The effect's parameters the shared controls show, and how many parameters it has.
struct LevelTags {
    int dryOut;
    int wetOut;
    int renderLevel;
    int count;
};

// A knob's colour and the texts over and after its value, as a window's table lists them.
struct KnobSpec {
    unsigned char r, g, b;
    const char* caption;
    const char* unit;
};

template <class Effect>
class LevelEditor : public EffectEditor<Effect>, public VSTGUI::CControlListener {
public:
    // UI thread, when the host hides the window.
    void close() override {
        releaseWindow();
        clearViews();
    }

    // UI thread, from a control the user moved: the menu sends its entry's value, every other
    // control its own.
    void valueChanged(VSTGUI::CControl* control) override {
        const int tag = control->getTag();
        if (tag == tags.renderLevel) {
            if (control->isTypeOf("COptionMenu")) {
                const int entry = static_cast<VSTGUI::COptionMenu*>(control)->getCurrentIndex();
                this->plugin->setParameterAutomated(tag, RenderLevelValue(entry));
            }
        } else if (tag >= 0 && tag < tags.count) {
            this->plugin->setParameterAutomated(tag, control->getValue());
        }
    }

protected:
    static constexpr int kBackgroundId = 128;
    static constexpr int kSliderBackId = 129;
    static constexpr int kSliderHandleId = 130;

    // Host's loading thread: reads the background's size; opens no display.
    LevelEditor(Effect* effect, LevelTags tags)
        : EffectEditor<Effect>(effect),
          tags(tags),
          background(new VSTGUI::CBitmap(VSTGUI::CResourceDescription(kBackgroundId))) {
        this->sizeTo(*background);
    }

    // The effect's destructor. A derived window closes first, while its own views are known.
    ~LevelEditor() override {
        releaseWindow();
        background->forget();
    }

    // UI thread: what a derived close adds, forgetting its own views (the frame released them).
    virtual void clearViews() {}

    // UI thread, first in open: the frame on the background and an empty grouper. False when
    // the background cannot give a layout (no image or an empty one: every column would be
    // negative) or the base cannot open.
    bool openFrame(void* parentWindow) {
        if (this->frame) close();  // a host that opens twice gets one window
        const double W = background->getWidth();
        const double H = background->getHeight();
        if (W <= 0 || H <= 0) return false;
        if (!vst::AEffGUIEditor::open(parentWindow)) return false;
        if (!sliderBack)
            sliderBack = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(kSliderBackId));
        if (!sliderHandle)
            sliderHandle = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(kSliderHandleId));
        this->frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, W, H), parentWindow, this);
        this->frame->setBackground(background);
        delete grouper;
        grouper = new ControlGrouper(this->frame);
        return true;
    }

    // UI thread, in open: the Render Level menu and its caption.
    void addRenderMenu(const VSTGUI::CRect& menuRect, const VSTGUI::CRect& captionRect,
                       const char* caption) {
        renderMenu = MakeRenderLevelMenu(menuRect, this, tags.renderLevel,
                                         this->plugin->getParameter(tags.renderLevel));
        grouper->AddControl(renderMenu, 0);
        renderLabel = MakeCaption(captionRect, caption, VSTGUI::kNormalFontSmall);
        grouper->AddControl(renderLabel, 0);
    }

    // UI thread, in open: the dry and wet sliders, their captions above them and the scale
    // between them.
    void addLevelSliders(const VSTGUI::CRect& dry, const VSTGUI::CRect& wet,
                         const VSTGUI::CRect& dryCaption, const VSTGUI::CRect& wetCaption,
                         const VSTGUI::CRect& scale) {
        drySlider = MakeLevelSlider(dry, this, tags.dryOut, sliderHandle, sliderBack);
        wetSlider = MakeLevelSlider(wet, this, tags.wetOut, sliderHandle, sliderBack);
        grouper->AddControl(drySlider, 0);
        grouper->AddControl(wetSlider, 0);
        dryLabel = MakeCaption(dryCaption, "dry", VSTGUI::kNormalFontVerySmall);
        wetLabel = MakeCaption(wetCaption, "wet", VSTGUI::kNormalFontVerySmall);
        grouper->AddControl(dryLabel, 0);
        grouper->AddControl(wetLabel, 0);
        dbScale = new DBLabel(scale, VSTGUI::kBlackCColor, VSTGUI::kGreyCColor, 1.2f);
        grouper->AddControl(dbScale, 0);
    }

    // UI thread, last in open: the help and about panel over the window, every value but the
    // menu's (made showing its own) on its control, and the window marked open.
    void finishOpen(const VSTGUI::CRect& panel, const VSTGUI::CRect& support,
                    const char* const* helpLines, const char* helpTitle, const char* aboutTitle,
                    int helpLinesPerPage, int aboutLineSpacing) {
        helpPanel =
            new Help(panel, support, grouper, helpLines, kAboutLines, helpTitle, aboutTitle,
                     kAboutLineCount, helpLinesPerPage, aboutLineSpacing, VSTGUI::kNormalFontBig);
        this->frame->addView(helpPanel);
        grouper->AddGroupToFrame(0, false);
        for (int index = 0; index < tags.count; ++index) {
            if (index != tags.renderLevel)
                this->applyParameter(index, this->plugin->getParameter(index));
        }
        opened = true;
    }

    // UI thread: shows a slider's or the menu's value; false for any other parameter.
    bool applyLevelParameter(int32_t index, float value) {
        if (index == tags.dryOut || index == tags.wetOut) {
            VSTGUI::CVerticalSlider* slider = index == tags.dryOut ? drySlider : wetSlider;
            if (slider) {
                slider->setValue(value);
                if (opened) slider->invalid();
            }
            return true;
        }
        if (index == tags.renderLevel) {
            if (renderMenu) {
                renderMenu->setCurrent(RenderLevelEntry(value));
                if (opened) renderMenu->invalid();
            }
            return true;
        }
        return false;
    }

    const LevelTags tags;
    bool opened = false;
    ControlGrouper* grouper = nullptr;
    Help* helpPanel = nullptr;
    VSTGUI::COptionMenu* renderMenu = nullptr;
    Label* renderLabel = nullptr;
    VSTGUI::CVerticalSlider* drySlider = nullptr;
    VSTGUI::CVerticalSlider* wetSlider = nullptr;
    Label* dryLabel = nullptr;
    Label* wetLabel = nullptr;
    DBLabel* dbScale = nullptr;
    VSTGUI::CBitmap* background = nullptr;
    VSTGUI::CBitmap* sliderBack = nullptr;
    VSTGUI::CBitmap* sliderHandle = nullptr;

private:
    // The window's end without the derived views: also what the destructor runs, when a
    // derived clearViews is no longer there to call.
    void releaseWindow() {
        opened = false;
        vst::AEffGUIEditor::close();
        if (this->frame) {
            // While the help panel is open the controls are out of the frame: put them back so
            // that releasing the frame releases them too.
            if (grouper) grouper->AddGroupToFrame(0, false);
            this->frame->forget();
            this->frame = nullptr;
        }
        // The grouper points at the released controls; nothing may reach them through it.
        delete grouper;
        grouper = nullptr;
        helpPanel = nullptr;
        renderMenu = nullptr;
        renderLabel = nullptr;
        drySlider = wetSlider = nullptr;
        dryLabel = wetLabel = nullptr;
        dbScale = nullptr;
        if (sliderBack) sliderBack->forget();
        if (sliderHandle) sliderHandle->forget();
        sliderBack = sliderHandle = nullptr;
    }
};

}  // namespace QuelvarEffects
