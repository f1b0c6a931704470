#include "framework/program_name.h"

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/vst/host_text.h"

namespace QuelvarEffects {

ProgramName::ProgramName(const ProgramName& other) {
    char text[kProgramNameSize];
    other.Load(text);
    Store(text);
}

ProgramName& ProgramName::operator=(const ProgramName& other) {
    if (this == &other) return *this;
    char text[kProgramNameSize];
    other.Load(text);
    Store(text);
    return *this;
}

// Renames take turns: the version turns odd for one writer at a time. The words are stored
// with release, so a reader that sees any word of this rename also sees the version turned odd
// when it looks again, and reads again.
void ProgramName::Store(const char* name) {
    char text[kProgramNameSize] = {};
    vst::copyText(name, text, sizeof text);
    uint64_t fresh[kWords];
    std::memcpy(fresh, text, sizeof fresh);

    uint32_t at = version.load(std::memory_order_relaxed);
    for (;;) {
        if (at % 2) {
            std::this_thread::yield();
            at = version.load(std::memory_order_relaxed);
        } else if (version.compare_exchange_weak(at, at + 1, std::memory_order_acquire,
                                                 std::memory_order_relaxed)) {
            break;
        }
    }
    for (size_t i = 0; i < kWords; ++i) words[i].store(fresh[i], std::memory_order_release);
    version.store(at + 2, std::memory_order_release);
}

// The words read belong to one rename when the version was even before them and has not
// moved after them.
void ProgramName::Load(char* text) const {
    uint64_t read[kWords];
    for (;;) {
        const uint32_t before = version.load(std::memory_order_acquire);
        if (before % 2) {
            std::this_thread::yield();
            continue;
        }
        for (size_t i = 0; i < kWords; ++i) read[i] = words[i].load(std::memory_order_acquire);
        if (version.load(std::memory_order_relaxed) == before) break;
    }
    std::memcpy(text, read, kProgramNameSize);
    text[kProgramNameSize - 1] = 0;
}

void ShowProgramName(const ProgramName& stored, int32_t program, char* text) {
    char name[kProgramNameSize];
    stored.Load(name);
    if (std::strcmp(name, "Init") == 0)
        std::snprintf(text, kProgramNameSize, "Init %d", program + 1);
    else
        std::snprintf(text, kProgramNameSize, "%s", name);
}

}  // namespace QuelvarEffects
