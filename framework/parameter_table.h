// A parameter table and the live values it describes, apart from the effect base so that an
// effect's own parameter code can use them without the host-facing classes.
#pragma once

#include <atomic>
#include <cstdint>

namespace QuelvarEffects {

// One parameter: its name and unit label as a host shows them, the field of the program record
// that keeps it, and the text of a value (the text buffer holds at least 24 bytes).
template <class Program>
struct ParameterInfo {
    const char* name;
    const char* label;
    float Program::*field;
    void (*display)(float value, char* text);
};

// The current program's values by parameter index. Host threads write them, the audio thread
// reads them once per block or per frame; nothing else is shared between the two.
template <int32_t kParams>
class LiveValues {
public:
    float operator[](int32_t index) const { return values[index].load(std::memory_order_relaxed); }
    void set(int32_t index, float v) { values[index].store(v, std::memory_order_relaxed); }

private:
    std::atomic<float> values[kParams];
};

}  // namespace QuelvarEffects
