// Audio files for the command-line host, read and written in blocks through libsndfile (and a
// small writer of our own for float WAV), so a render's memory does not grow with its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

namespace quelvar {
namespace host {

// Two channels of equal length at one sample rate.
struct StereoSignal {
    std::vector<float> left, right;
    int rate = 44100;
    size_t frames() const { return left.size(); }
};

// An input file, read block by block. A mono file feeds both channels.
class AudioReader {
public:
    // Refuses files that are missing or cannot be read, files with more than two channels,
    // files that hold no frames and files that hold fewer frames than their header promises
    // (unless `allowTruncated`, which instead adds a line to `warning`). Returns null with a
    // one-line `error`.
    static std::unique_ptr<AudioReader> open(const std::string& path, bool allowTruncated,
                                             std::string& error, std::string& warning);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    int rate() const { return sampleRate; }
    int format() const { return fileFormat; }  // libsndfile's type and sample format bits
    // The frames the header promises, or kUnknownLength when it tells none.
    int64_t frames() const { return promised; }
    static constexpr int64_t kUnknownLength = -1;

    // Reads up to `count` frames. Returns the frames read (fewer only at the end), or -1 with
    // `error` set when the file is cut short: it ends before the frames its header promised,
    // its header tells no length and it ends without its last page, or its decoder fails.
    // When truncation is allowed, the input instead ends where the cut is, and endedEarly()
    // says so.
    int64_t read(float* left, float* right, int64_t count, std::string& error);

    // A one-line warning when an allowed cut was met while reading and open() did not already
    // warn of it; empty otherwise.
    const std::string& endedEarly() const { return endedEarlyWarning; }

private:
    AudioReader() = default;
    sf_private_tag* file = nullptr;
    std::string path;
    int sampleRate = 0;
    int channels = 0;
    int fileFormat = 0;
    int64_t promised = 0;
    int64_t delivered = 0;
    bool allowTruncated = false;
    bool warned = false;  // open() warned of the cut
    bool ended = false;   // an allowed cut was met: nothing more is read
    std::string endedEarlyWarning;
    std::vector<float> interleaved;
};

// Reads a whole file (a mono one into both channels). Returns false with a one-line `error`.
bool readStereo(const std::string& path, StereoSignal& signal, std::string& error);

// The output's libsndfile format: the type follows the name (.wav, .flac, .aif/.aiff, .ogg; a
// name without a suffix, such as /dev/null, is WAV); the sample format is `formatOption`
// (pcm16, pcm24, pcm32, float, double) when given, else the input's (`inputFormat`, 0 for a
// generated signal) where the type can hold it (8-bit as the type's 8-bit), else the type's
// own default. Only formats that common readers such as sox open are written. `note` explains a
// sample format that differs from the input's. Returns false with `error` on a name, option or
// rate that cannot be honoured.
bool chooseOutputFormat(const std::string& path, int inputFormat, const std::string& formatOption,
                        int rate, int& format, std::string& note, std::string& error);

// Writes stereo audio into a seekable descriptor it does not own. A failed write is told in
// our own words (output_target.h's writeFailure).
class AudioWriter {
public:
    static std::unique_ptr<AudioWriter> create(int fd, int format, int rate, std::string& error);
    virtual ~AudioWriter() = default;
    // `interleaved` holds `frames` left/right pairs.
    virtual bool write(const float* interleaved, int64_t frames, std::string& error) = 0;
    // Completes the header. Nothing may be written after.
    virtual bool finish(std::string& error) = 0;
};

// Writes a whole signal to `path` the way render writes its output (see OutputTarget). On
// failure `refused` tells whether the path was refused (bad input) or the system failed.
bool writeSignal(const std::string& path, const StereoSignal& signal, std::string& error,
                 bool& refused);

}  // namespace host
}  // namespace quelvar
