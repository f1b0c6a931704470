#include "platform/vst/host_text.h"

#include <cstring>

namespace vst {
namespace {

bool continuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a UTF-8 lead byte starts; 1 for a byte that starts none (ASCII,
// and the bytes no UTF-8 text holds, which a one-byte code uses for its letters).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

}  // namespace

// Only the sequence that spans the cut matters: it starts at most three bytes before it. A
// cut is moved back only over a lead byte whose continuation bytes run up to the cut and past
// it, so text that is not UTF-8 keeps every byte that fits. A host may hand over a full buffer
// with no zero after it (a name of exactly 24 bytes): nothing past the byte right after the
// room is read, and that byte is enough to tell that a character spans the cut.
size_t fittingLength(const char* text, size_t room) {
    const size_t length = strnlen(text, room + 1);
    if (length <= room) return length;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t back = 1; back <= 3 && back <= room; ++back) {
        const size_t start = room - back;
        if (continuationByte(bytes[start])) continue;
        if (sequenceLength(bytes[start]) <= back) return room;
        for (size_t i = start + 1; i <= room; ++i)
            if (!continuationByte(bytes[i])) return room;
        return start;
    }
    return room;
}

void copyText(const char* text, char* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return;
    const size_t length = fittingLength(text, capacity - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

}  // namespace vst
