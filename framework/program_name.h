// Program names as every effect of the family keeps them: at most 23 bytes and the terminating
// zero, cut after the last whole character that fits.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace QuelvarEffects {

constexpr size_t kProgramNameSize = 24;

// One program's name, which host threads may rename and read at the same time: a read gives
// the name before a rename or the name after it, whole, never a mix or a half-written one.
// Neither side takes a lock; a reader that meets a rename half-way reads again. The audio
// thread has no use for names and never touches one.
class ProgramName {
public:
    ProgramName() : ProgramName("") {}
    explicit ProgramName(const char* name) { Store(name); }
    // A copy holds the name as it was read whole.
    ProgramName(const ProgramName& other);
    ProgramName& operator=(const ProgramName& other);

    // Any thread: the new name, cut to 23 bytes where a character ends.
    void Store(const char* name);
    // Any thread: writes the name and its terminating zero into `text` (kProgramNameSize bytes).
    void Load(char* text) const;

private:
    static constexpr size_t kWords = kProgramNameSize / sizeof(uint64_t);
    static_assert(kWords * sizeof(uint64_t) == kProgramNameSize, "a name is whole words");

    // Odd while a rename is being written; each rename adds two.
    std::atomic<uint32_t> version{0};
    std::atomic<uint64_t> words[kWords] = {};
};

// The name a host is shown: "Init" with the program's number counted from 1 ("Init 3"), any
// other name as stored. Writes at most kProgramNameSize bytes.
void ShowProgramName(const ProgramName& stored, int32_t program, char* text);

}  // namespace QuelvarEffects
