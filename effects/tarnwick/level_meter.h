// A stereo LED level meter: two columns of 16 segments, green through yellow to a red top,
// with a fading afterglow where a segment went dark. Drawn into an image of its own first.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {
namespace Tarnwick {

class LevelMeter : public VSTGUI::CControl {
public:
    static constexpr int kSegments = 16;

    // Captions longer than 19 characters are cut.
    LevelMeter(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, VSTGUI::CFrame* frame,
               const char* caption1, const char* caption2);
    LevelMeter(const LevelMeter& other);
    ~LevelMeter() override;

    // UI thread, once per frame of audio: sums of bin magnitudes of each channel. A rising
    // level shows at once, a falling one drops by 0.1 a frame.
    void setValue(float left, float right);
    using VSTGUI::CControl::setValue;
    // UI thread: dark, with no afterglow.
    void suspend();

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;

    float Level(int channel) const { return channel == 0 ? levelLeft : levelRight; }
    float Glow(int channel, int segment) const { return glow[channel][segment]; }

private:
    VSTGUI::COffscreenContext* offscreen;
    VSTGUI::CRect drawRect;
    float levelLeft = 0.0f;
    float levelRight = 0.0f;
    float glow[2][kSegments] = {};
    char caption1[20] = {};
    char caption2[20] = {};
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
