#include "host/audio_file.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quelvar {
namespace host {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// A file created next to its final name; removed again unless `commit` renamed it into place.
class PendingFile {
public:
    explicit PendingFile(const std::string& target) : target(target) {
        path = target + ".partial-XXXXXX";
        descriptor = mkstemp(&path[0]);
        if (descriptor < 0) return;
        // mkstemp makes the file private; give it the mode a plain new file would have.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, 0666 & ~mask);
    }
    ~PendingFile() {
        if (descriptor >= 0) close(descriptor);
        if (!committed && descriptor >= 0) unlink(path.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool created() const { return descriptor >= 0; }
    int fd() const { return descriptor; }
    bool commit() {
        committed = std::rename(path.c_str(), target.c_str()) == 0;
        return committed;
    }

private:
    std::string target;
    std::string path;
    int descriptor = -1;
    bool committed = false;
};

}  // namespace

bool readStereo(const std::string& path, StereoSignal& signal, std::string& error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        error = "no such file: " + path;
        return false;
    }
    SF_INFO info{};
    SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = "cannot read audio from " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.channels > 2) {
        error = path + " has " + std::to_string(info.channels) +
                " channels; only mono and stereo input can be rendered";
        return false;
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(file.get(), interleaved.data(), info.frames);
    if (got < 0 || got != info.frames) {
        error = "cannot read all of " + path + ": " + sf_strerror(file.get());
        return false;
    }
    const size_t frames = static_cast<size_t>(got);
    signal.rate = info.samplerate;
    signal.left.resize(frames);
    signal.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        signal.left[i] = interleaved[i * info.channels];
        signal.right[i] = interleaved[i * info.channels + info.channels - 1];
    }
    return true;
}

bool writeFloatWav(const std::string& path, const StereoSignal& signal, std::string& error) {
    PendingFile pending(path);
    if (!pending.created()) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    SF_INFO info{};
    info.samplerate = signal.rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    {
        SndfileHandle file(sf_open_fd(pending.fd(), SFM_WRITE, &info, SF_FALSE));
        if (!file) {
            error = "cannot write " + path + ": " + sf_strerror(nullptr);
            return false;
        }
        std::vector<float> interleaved(signal.frames() * 2);
        for (size_t i = 0; i < signal.frames(); ++i) {
            interleaved[2 * i] = signal.left[i];
            interleaved[2 * i + 1] = signal.right[i];
        }
        const auto frames = static_cast<sf_count_t>(signal.frames());
        if (sf_writef_float(file.get(), interleaved.data(), frames) != frames) {
            error = "cannot write " + path + ": " + sf_strerror(file.get());
            return false;
        }
    }  // closing the handle completes the WAV header
    if (fsync(pending.fd()) != 0 || !pending.commit()) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace host
}  // namespace quelvar
