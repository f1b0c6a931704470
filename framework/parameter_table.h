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

// One program's values by parameter index, read and written by any thread at once: host
// threads and the window write them, the audio thread reads them once per block or per frame.
// Every access is sequentially consistent: all threads see the stores in one order, which a
// thread that stores a value and reads it back relies on to know no store came between.
template <int32_t kParams>
class LiveValues {
public:
    float operator[](int32_t index) const { return values[index].load(); }
    void set(int32_t index, float v) { values[index].store(v); }
    // Stores v and returns the value it replaced, as one step.
    float exchange(int32_t index, float v) { return values[index].exchange(v); }

private:
    std::atomic<float> values[kParams];
};

}  // namespace QuelvarEffects
