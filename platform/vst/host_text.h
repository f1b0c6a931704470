// Texts cut to fit a host's fixed buffers: program names, parameter texts, effect names. Hosts
// show them as UTF-8, and a character cut in half shows as a replacement mark or makes a host
// refuse the name, so a cut ends after the last whole character that fits. Older hosts send
// names in Latin-1 and other one-byte codes; those bytes are kept as they are, cut where the
// room ends.
#pragma once

#include <cstddef>

namespace vst {

// How many bytes of `text` to keep in at most `room` bytes: all of it when it ends within them,
// else up to the last whole character, never through a UTF-8 sequence. Reads no further than
// the zero that ends the text or `room + 1` bytes, whichever comes first.
size_t fittingLength(const char* text, size_t room);

// Copies `text` into a buffer of `capacity` bytes, cut as above and always terminated; the rest
// of the buffer is left as it was. Reads at most `capacity` bytes of `text`.
void copyText(const char* text, char* buffer, size_t capacity);

}  // namespace vst
