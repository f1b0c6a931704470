// Program names as every effect of the family keeps them: at most 23 characters and the
// terminating zero, in the program record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QuelvarEffects {

constexpr size_t kProgramNameSize = 24;

// Copies a name into a program record, cut to 23 characters.
void StoreProgramName(char (&stored)[kProgramNameSize], const char* name);

// The name a host is shown: "Init" with the program's number counted from 1 ("Init 3"), any
// other name as stored. Writes at most kProgramNameSize bytes.
void ShowProgramName(const char (&stored)[kProgramNameSize], int32_t program, char* text);

}  // namespace QuelvarEffects
