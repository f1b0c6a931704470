#include "effects/wendrick/editor.h"
#include "effects/wendrick/wendrick.h"
#include "tests/window_idles/quiet_idles.h"

#include <array>
#include <functional>
#include <vector>

using namespace QuelvarEffects::Wendrick;
using quelvar::host::Instance;
using quelvar::host::OffscreenEditor;
using quelvar::host::Picture;

TEST(WendrickWindow, IdlesWithNothingNewSendNothing) {
    window_idles::ExpectIdlesWithNothingNewSendNothing<BaseDLL, Editor>();
}

namespace {

// An instance built in the test with its window offscreen, as our own host opens it.
struct Window {
    BaseDLL* effect = new QuelvarEffects::BaseDLLEdit<BaseDLL, Editor>(quelvar::host::hostCallback);
    Instance instance{effect->getAeffect()};  // closes and deletes the effect
    OffscreenEditor view{instance};

    Window() { instance.start(44100.0f, 512); }
    Picture Shown() {
        view.idle();
        Picture picture;
        EXPECT_TRUE(view.picture(picture));
        return picture;
    }
};

void Play(const Instance& instance, int64_t frames) {
    std::vector<float> silence(static_cast<size_t>(frames)), left(silence), right(silence);
    instance.processStereo(silence.data(), silence.data(), left.data(), right.data(), frames, 512);
}

// Everything the helix is drawn from, as the effect holds it.
std::array<float, 6> ShownBy(BaseDLL& effect) {
    return {effect.getParameter(kRange),        effect.getParameter(kVolumeBias),
            effect.getParameter(kLoudestPitch), effect.getParameter(kPitchBias),
            effect.ShownGroovePhase(),          static_cast<float>(effect.ShownGrooveCount())};
}

}  // namespace

// The graph is drawn only when what it shows changed: each thing it shows, changed alone while
// the window is open, shows at the next idle, exactly as in a window opened after the change.
// Each case changes one of them alone, so a view that leaves any one out of its check fails.
TEST(WendrickWindow, GraphShowsEachChangeAtTheNextIdle) {
    struct Case {
        const char* what;
        std::function<void(const Instance&)> change;
    };
    auto parameter = [](int32_t index, float value) {
        return [=](const Instance& instance) { instance.setParameter(index, value); };
    };
    const Case cases[] = {
        {"Range", parameter(kRange, 0.9f)},
        {"Pitch Bias", parameter(kPitchBias, 0.1f)},
        {"Volume Bias", parameter(kVolumeBias, 0.95f)},
        {"Loudest Pitch", parameter(kLoudestPitch, 0.2f)},
        {"the grooves' phase, as they move",
         [](const Instance& instance) { Play(instance, 22050); }},
        // With Speed at its middle the grooves stand still: the new count alone shows.
        {"the groove count",
         [](const Instance& instance) {
             instance.setParameter(kSpeed, 0.5f);
             instance.setParameter(kNumGrooves, 0.75f);
             Play(instance, 512);  // the next block takes the new count
         }},
    };
    for (const Case& c : cases) {
        Window open;
        ASSERT_TRUE(open.view.open());
        const Picture before = open.Shown();
        const auto shownBefore = ShownBy(*open.effect);
        c.change(open.instance);
        const auto shownAfter = ShownBy(*open.effect);
        int changed = 0;
        for (size_t i = 0; i < shownBefore.size(); ++i) changed += shownBefore[i] != shownAfter[i];
        EXPECT_EQ(changed, 1) << c.what;
        const Picture after = open.Shown();

        Window later;
        c.change(later.instance);
        ASSERT_TRUE(later.view.open());
        EXPECT_NE(quelvar::host::countDifferentPixels(before, after), 0) << c.what;
        EXPECT_EQ(quelvar::host::countDifferentPixels(after, later.Shown()), 0) << c.what;
    }
}
