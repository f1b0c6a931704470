/*
 * The stereo meter's drawing and level state. setValue turns each frame's two level sums into
 * column heights clamped to 0..1 and fades every segment's afterglow. draw paints the captions,
 * the channel letters and both 16-segment columns into the offscreen image, then copies that image
 * onto the view. Glow is raised to full only in draw, for segments at or below the level, and it
 * decays only in setValue. suspend zeroes the levels and the glow, and the destructor releases the
 * image.
 */
#include "effects/tarnwick/level_meter.h"

#include <cstring>

#include "framework/gui/text_copy.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Tarnwick {

using namespace VSTGUI;

// The image matches the view's size, and drawRect starts at the origin because drawing goes into
// the image's own coordinates. The image is copied to the view's place only at the end of draw.
LevelMeter::LevelMeter(const CRect& size, CControlListener* listener, CFrame* frame,
                       const char* first, const char* second)
    : CControl(size, listener, 0, nullptr),
      offscreen(COffscreenContext::create(frame, size.getWidth(), size.getHeight())),
      drawRect(0, 0, size.getWidth(), size.getHeight()) {
    CopyText(caption1, first);
    CopyText(caption2, second);
}

// A copy draws into an image of its own, so each releases exactly what it made.
LevelMeter::LevelMeter(const LevelMeter& other)
    : CControl(other),
      offscreen(COffscreenContext::create(nullptr, other.drawRect.getWidth(),
                                          other.drawRect.getHeight())),
      drawRect(other.drawRect),
      levelLeft(other.levelLeft),
      levelRight(other.levelRight) {
    std::memcpy(glow, other.glow, sizeof glow);
    std::memcpy(caption1, other.caption1, sizeof caption1);
    std::memcpy(caption2, other.caption2, sizeof caption2);
}

LevelMeter::~LevelMeter() {
    // The image may never have been created, so it is released only when present.
    if (offscreen) offscreen->forget();
}

bool LevelMeter::isTypeOf(const char* name) const {
    // Answers for its own type name, then defers to the base class for every name above it.
    return std::strcmp(name, "LevelMeter") == 0 || CControl::isTypeOf(name);
}

CBaseObject* LevelMeter::newCopy() const { return new LevelMeter(*this); }

void LevelMeter::setValue(float left, float right) {
    // Scales the sum by 0.0005, so a sum of 1000 reads 0.5. The level falls at most 0.1 per call:
    // from 0.8, an input reading 0.2 gives MAX(0.7, 0.2) = 0.7.
    levelLeft = MAX(0.0f, MIN(1.0f, MAX(levelLeft - 0.1f, 0.0005f * left)));
    levelRight = MAX(0.0f, MIN(1.0f, MAX(levelRight - 0.1f, 0.0005f * right)));
    for (auto& channel : glow) {
        // Lower segments lose their glow in ten calls. The top red segment takes a hundred, so a
        // peak stays visible far longer.
        for (int s = 0; s < kSegments - 1; ++s) channel[s] = MAX(0.0f, channel[s] - 0.1f);
        channel[kSegments - 1] = MAX(0.0f, channel[kSegments - 1] - 0.01f);
    }
    setDirty(true);
}

void LevelMeter::suspend() {
    levelLeft = levelRight = 0.0f;
    std::memset(glow, 0, sizeof glow);
    setDirty(true);
}

void LevelMeter::draw(CDrawContext* context) {
    // Without an image nothing is drawn, and the view keeps what it showed.
    if (!offscreen) return;
    const double w = drawRect.getWidth();
    const double h = drawRect.getHeight();
    // Leaves 24 pixels for the two caption rows and 12 for the L/R row.
    const int columnHeight = static_cast<int>(h - 36);

    offscreen->beginDraw();
    offscreen->setFrameColor(kBlackCColor);
    offscreen->setFillColor(kBlackCColor);
    offscreen->drawRect(drawRect, kDrawFilledAndStroked);

    offscreen->setFont(kNormalFontSmall);
    offscreen->setFontColor(kGreenCColor);
    offscreen->drawString(caption1, CRect(0, 0, w, 12), kCenterText, true);
    offscreen->drawString(caption2, CRect(0, 12, w, 24), kCenterText, true);
    offscreen->drawString("L", CRect(0, h - 12, 0.5 * w, h), kCenterText, true);
    offscreen->drawString("R", CRect(0.5 * w, h - 12, w, h), kCenterText, true);

    const float levels[2] = {levelLeft, levelRight};
    const double columnLeft[2] = {8, 0.5 * w + 8};
    const double columnRight[2] = {0.5 * w - 8, w - 8};
    for (int s = 0; s < kSegments; ++s) {
        // Segment 0 sits at the bottom. With h = 196 the column height is 160: segment 0 spans
        // 175..183 and segment 15 spans 25..33, so each segment is 8 pixels tall with a 2-pixel
        // gap.
        const int top = 25 + ((15 - s) * columnHeight) / 16;
        const int bottom = 23 + ((16 - s) * columnHeight) / 16;
        // Red grows by 17 per segment over full green, from (0,255,0) at segment 0 to (238,255,0)
        // at segment 14. The last segment is pure red.
        const CColor lit =
            s < kSegments - 1 ? CColor(static_cast<uint8_t>(17 * s), 255, 0) : CColor(255, 0, 0);
        for (int c = 0; c < 2; ++c) {
            CColor colour;
            // Segment 0 passes at any level: the bottom of each column is always lit.
            if (s <= 16.0f * levels[c]) {
                // Lighting a segment recharges its glow, so the afterglow starts from the last
                // frame in which the segment was lit.
                glow[c][s] = 1.0f;
                colour = lit;
            } else {
                // A dark segment shows at most half brightness, fading as setValue lowers its
                // glow.
                const float dim = glow[c][s] * 0.5f;
                colour = CColor(static_cast<uint8_t>(lit.red * dim),
                                static_cast<uint8_t>(lit.green * dim), 0);
            }
            offscreen->setFillColor(colour);
            // Each column keeps an 8-pixel margin on both sides of its half of the view.
            offscreen->drawRect(CRect(columnLeft[c], top, columnRight[c], bottom), kDrawFilled);
        }
    }
    offscreen->endDraw();
    offscreen->copyFrom(context, getViewSize(), CPoint(0, 0));
    // Drawn content now matches the state, so the view is marked clean.
    setDirty(false);
}

}  // namespace Tarnwick
}  // namespace QuelvarEffects
