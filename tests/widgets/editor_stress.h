// The window opened, idled and closed again and again on the UI thread while a host thread
// automates parameters as fast as it can and the audio thread processes: no thread but the UI
// thread may touch a view, and the last values sent must show once the window is open.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "framework/gui/knob.h"
#include "tests/widgets/in_process_editor.h"

namespace quelvar {
namespace test {

template <class Effect, class Editor, class KnobOf>
void StressOpenIdleClose(KnobOf knobOf, int parameterCount, int rounds = 500) {
    InProcessEditor<Effect, Editor> window;
    window.effect.setSampleRate(44100);
    window.effect.setBlockSize(512);
    window.effect.resume();

    std::atomic<bool> stop{false};
    std::vector<float> lastSent(parameterCount, -1.0f);
    std::thread automation([&] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        while (!stop.load()) {
            const int index = static_cast<int>(random() % parameterCount);
            const float value = unit(random);
            window.effect.setParameter(index, value);
            lastSent[index] = value;
        }
    });
    std::thread audio([&] {
        std::vector<float> in(512), out(512);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        for (float& s : in) s = sample(random);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {out.data(), out.data()};
        while (!stop.load()) window.effect.processReplacing(inputs, outputs, 512);
    });

    for (int round = 0; round < rounds; ++round) {
        window.open();
        window.idle();
        window.editor().close();
    }
    window.open();
    stop.store(true);
    automation.join();
    audio.join();
    window.idle();
    for (int index = 0; index < parameterCount; ++index) {
        if (lastSent[index] < 0) continue;
        EXPECT_EQ(knobOf(window.editor(), index)->getValue(), lastSent[index]) << index;
    }
    window.editor().close();
}

}  // namespace test
}  // namespace quelvar
