#include "framework/program_name.h"

#include <cstdio>
#include <cstring>

namespace QuelvarEffects {

void StoreProgramName(char (&stored)[kProgramNameSize], const char* name) {
    std::snprintf(stored, kProgramNameSize, "%s", name);
}

void ShowProgramName(const char (&stored)[kProgramNameSize], int32_t program, char* text) {
    if (std::strcmp(stored, "Init") == 0)
        std::snprintf(text, kProgramNameSize, "%s %d", stored, program + 1);
    else
        std::snprintf(text, kProgramNameSize, "%s", stored);
}

}  // namespace QuelvarEffects
