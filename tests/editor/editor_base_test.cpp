// The editor base's road for parameter changes: values stored outside the host's calls to the
// window and shown at its next idle, in index order, latest value first; the meter queue between
// the audio and UI threads.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "framework/gui/aeff_gui_editor.h"
#include "framework/gui/parameter_bridge.h"
#include "framework/single_producer_queue.h"
#include "host/vst_host.h"
#include "platform/gui/frame.h"
#include "platform/vst/offscreen_editor.h"

using QuelvarEffects::ParameterBridge;
using QuelvarEffects::SingleProducerQueue;
using Shown = std::vector<std::pair<int32_t, float>>;

namespace {

Shown drainAll(ParameterBridge& bridge) {
    Shown shown;
    bridge.drain([&](int32_t index, float value) { shown.emplace_back(index, value); });
    return shown;
}

TEST(ParameterBridge, ShowsEachStoredIndexOnceInOrderWithItsLatestValue) {
    ParameterBridge bridge(80);  // more than one word of pending bits
    bridge.store(70, 0.7f);
    bridge.store(5, 0.1f);
    bridge.store(1, 0.2f);
    bridge.store(5, 0.3f);
    for (int32_t outside : {-1, 80, 1000}) bridge.store(outside, 0.9f);
    EXPECT_EQ(drainAll(bridge), (Shown{{1, 0.2f}, {5, 0.3f}, {70, 0.7f}}));
    EXPECT_TRUE(drainAll(bridge).empty());

    bridge.store(3, 0.5f);
    bridge.forgetPending();
    EXPECT_TRUE(drainAll(bridge).empty());

    EXPECT_FALSE(bridge.takeRedraw());
    bridge.requestRedraw();
    bridge.requestRedraw();
    EXPECT_TRUE(bridge.takeRedraw());
    EXPECT_FALSE(bridge.takeRedraw());
}

// An automation thread ramps every parameter while the UI thread drains: each index is only
// ever seen rising, and the last drain ends on the last value stored.
TEST(ParameterBridgeThreads, UiThreadSeesEveryParameterRiseToItsLastValue) {
    constexpr int32_t kCount = 52;
    constexpr int kSteps = 20000;
    ParameterBridge bridge(kCount);
    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int step = 1; step <= kSteps; ++step)
            for (int32_t index = 0; index < kCount; index += 1 + step % 3)
                bridge.store(index, static_cast<float>(step));
        for (int32_t index = 0; index < kCount; ++index) bridge.store(index, kSteps + 1.0f);
        done.store(true);
    });
    std::vector<float> last(kCount, 0.0f);
    bool rising = true;
    auto show = [&](int32_t index, float value) {
        rising = rising && value >= last[index];
        last[index] = value;
    };
    while (!done.load()) bridge.drain(show);
    automation.join();
    bridge.drain(show);
    EXPECT_TRUE(rising);
    for (float value : last) EXPECT_EQ(value, kSteps + 1.0f);
}

TEST(SingleProducerQueue, KeepsOrderDropsWhenFullAndGivesTheLatest) {
    SingleProducerQueue<int, 4> queue;
    int item = 0;
    EXPECT_FALSE(queue.pop(item));
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(queue.push(i));
    EXPECT_FALSE(queue.push(5));
    ASSERT_TRUE(queue.pop(item));
    EXPECT_EQ(item, 1);
    EXPECT_TRUE(queue.push(6));
    ASSERT_TRUE(queue.popLatest(item));
    EXPECT_EQ(item, 6);
    EXPECT_FALSE(queue.popLatest(item));
}

TEST(SingleProducerQueueThreads, ConsumerSeesEveryItemInOrder) {
    struct Levels {
        int sequence;
        float left, right;
    };
    SingleProducerQueue<Levels, 64> queue;
    constexpr int kItems = 200000;
    std::thread audio([&] {
        for (int i = 0; i < kItems;)
            if (queue.push({i, i * 0.5f, -i * 0.5f})) ++i;
    });
    int expected = 0;
    bool intact = true;
    for (Levels levels{}; expected < kItems;)
        if (queue.pop(levels)) {
            intact = intact && levels.sequence == expected && levels.left == expected * 0.5f &&
                     levels.right == -expected * 0.5f;
            ++expected;
        }
    audio.join();
    EXPECT_TRUE(intact);
}

// --- the editor base, in process, on an offscreen frame -----------------------------------

class Effect : public vst::AudioEffectX {
public:
    Effect() : AudioEffectX(quelvar::host::hostCallback, 1, 4) {}
    void processReplacing(float**, float**, int32_t) override {}
    // The window reads the effect's values when it shows a change.
    float getParameter(int32_t index) override { return values[index]; }
    float values[4] = {};
};

class Editor : public QuelvarEffects::EffectEditor<Effect> {
public:
    explicit Editor(Effect* effect) : EffectEditor(effect) { rect = {0, 0, 10, 10}; }
    bool open(void* parent) override {
        AEffGUIEditor::open(parent);
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 10, 10), parent, this);
        return true;
    }
    void close() override {
        AEffGUIEditor::close();
        frame->forget();
        frame = nullptr;
    }
    // Stands for a control's own edit, made from inside the idle's mouse handling.
    void idle() override {
        AEffGUIEditor::idle();
        if (duringIdle) std::exchange(duringIdle, nullptr)();
    }
    Shown shown;
    std::vector<std::thread::id> threads;
    std::function<void()> duringIdle;

protected:
    void applyParameter(int32_t index, float value) override {
        shown.emplace_back(index, value);
        threads.push_back(std::this_thread::get_id());
    }
};

intptr_t Dispatch(Effect& effect, int32_t opcode, int32_t index = 0, intptr_t value = 0) {
    return effect.getAeffect()->dispatcher(effect.getAeffect(), opcode, index, value, nullptr, 0);
}

// Only a change made inside one of the host's calls to the window, on the thread making it, is
// shown at once; from anywhere else, the host's own window thread between idles included, it
// waits for the next idle.
TEST(AEffGUIEditor, ShowsValuesAtOnceOnlyInsideTheHostsCallsToTheWindow) {
    Effect effect;
    auto* editor = new Editor(&effect);  // the effect owns it
    ASSERT_EQ(effect.getEditor(), editor);
    // As the effect-with-editor class does: the effect's value first, then the editor.
    auto change = [&](int32_t index, float value) {
        effect.values[index] = value;
        editor->setParameter(index, value);
    };
    auto fromAnotherThread = [&](int32_t index, float value) {
        std::thread([&] { change(index, value); }).join();
    };

    change(0, 0.1f);                                      // closed: kept for nobody
    fromAnotherThread(1, 0.2f);                           // closed: stale once the window opens
    ASSERT_TRUE(editor->openFromHost(nullptr) == false);  // a host's null parent
    ASSERT_EQ(Dispatch(effect, vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenOpen),
              1);
    Dispatch(effect, vst::effEditIdle);
    EXPECT_TRUE(editor->shown.empty());
    EXPECT_FALSE(editor->inWindowCall());

    editor->duringIdle = [&] { change(2, 0.3f); };  // inside the idle: at once
    Dispatch(effect, vst::effEditIdle);
    EXPECT_EQ(editor->shown, (Shown{{2, 0.3f}}));
    editor->duringIdle = [&] { fromAnotherThread(1, 0.8f); };  // another thread meanwhile
    Dispatch(effect, vst::effEditIdle);
    EXPECT_EQ(editor->shown.size(), 1u) << "another thread's change shown during the idle";

    change(2, 0.35f);  // the window's thread, between idles
    fromAnotherThread(3, 0.4f);
    fromAnotherThread(0, 0.5f);
    EXPECT_EQ(editor->shown.size(), 1u) << "shown before the idle";
    Dispatch(effect, vst::effEditIdle);
    EXPECT_EQ(editor->shown, (Shown{{2, 0.3f}, {0, 0.5f}, {1, 0.8f}, {2, 0.35f}, {3, 0.4f}}));
    for (std::thread::id id : editor->threads) EXPECT_EQ(id, std::this_thread::get_id());

    Dispatch(effect, vst::effEditClose);
    change(1, 0.6f);
    fromAnotherThread(1, 0.7f);
    Dispatch(effect, vst::effEditIdle);
    EXPECT_EQ(editor->shown.size(), 5u);
}

}  // namespace
