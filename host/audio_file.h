// Audio files for the command-line host, read and written through libsndfile.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quelvar {
namespace host {

// Two channels of equal length at one sample rate.
struct StereoSignal {
    std::vector<float> left, right;
    int rate = 44100;
    size_t frames() const { return left.size(); }
};

// Reads any file libsndfile knows. A mono file feeds both channels; a file with more than two
// channels is refused, since our effects have exactly two inputs. Returns false and sets
// `error` (one line) on failure.
bool readStereo(const std::string& path, StereoSignal& signal, std::string& error);

// Writes a 32-bit float WAV. The data goes to a temporary file beside `path` that is renamed
// over it only when complete, so a failed write leaves no file and no half-written one.
bool writeFloatWav(const std::string& path, const StereoSignal& signal, std::string& error);

}  // namespace host
}  // namespace quelvar
