#include "host/audio_file.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "host/output_target.h"
#include "host/readable_file.h"

namespace quelvar {
namespace host {
namespace {

// libsndfile quietly trusts the file's length over a header that promises more; its log keeps
// the promise ("data : 400000 (should be 200000)"). The audio chunk's line is what tells a cut
// file from one with a loose outer size.
bool headerPromisesMore(SNDFILE* file) {
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        if (line.compare(start, 4, "data") != 0 && line.compare(start, 4, "SSND") != 0) continue;
        unsigned long long declared = 0, actual = 0;
        const size_t colon = line.find(':');
        const size_t should = line.find("(should be ");
        if (colon == std::string::npos || should == std::string::npos) continue;
        declared = std::strtoull(line.c_str() + colon + 1, nullptr, 0);
        actual = std::strtoull(line.c_str() + should + 11, nullptr, 0);
        // 0 and 0xffffffff are what streaming writers put in for "unknown length".
        if (declared > actual && declared != 0xffffffffull) return true;
    }
    return false;
}

// libsndfile's words for a decoder's failure, as part of a sentence: "Error : flac decoder
// lost sync." becomes "flac decoder lost sync".
std::string decoderError(SNDFILE* file) {
    std::string said = sf_strerror(file);
    const std::string prefix = "Error : ";
    if (said.compare(0, prefix.size(), prefix) == 0) said.erase(0, prefix.size());
    while (!said.empty() && (said.back() == '.' || said.back() == ' ')) said.pop_back();
    return said;
}

// What render writes in each output type: the sample formats that sox and other common readers
// open as well as libsndfile does (libsndfile also writes, for instance, 8-bit unsigned or
// mu-law AIFC and MP3 inside WAV, which sox refuses), the one written when the input's cannot
// be kept, and the highest rate the type's encoder takes (0: no limit of its own).
struct OutputType {
    int type;
    const char* name;  // with its article, for messages
    std::vector<int> subtypes;
    int fallback;
    int maxRate;
};

const std::vector<OutputType>& outputTypes() {
    static const std::vector<OutputType> types = {
        {SF_FORMAT_WAV,
         "a WAV file",
         {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,
          SF_FORMAT_DOUBLE, SF_FORMAT_ULAW, SF_FORMAT_ALAW, SF_FORMAT_IMA_ADPCM,
          SF_FORMAT_MS_ADPCM},
         SF_FORMAT_FLOAT,
         0},
        {SF_FORMAT_FLAC,
         "a FLAC file",
         {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24},
         SF_FORMAT_PCM_24,
         655350},
        {SF_FORMAT_AIFF,
         "an AIFF file",
         {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,
          SF_FORMAT_DOUBLE},
         SF_FORMAT_FLOAT,
         0},
        {SF_FORMAT_OGG, "an Ogg Vorbis file", {SF_FORMAT_VORBIS}, SF_FORMAT_VORBIS, 200000},
    };
    return types;
}

const OutputType* outputType(const std::string& path, std::string& error) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    int type = 0;
    if (dot == std::string::npos || dot == 0) {
        type = SF_FORMAT_WAV;
    } else {
        std::string suffix = name.substr(dot + 1);
        std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (suffix == "wav" || suffix == "wave") type = SF_FORMAT_WAV;
        if (suffix == "flac") type = SF_FORMAT_FLAC;
        if (suffix == "aif" || suffix == "aiff" || suffix == "aifc") type = SF_FORMAT_AIFF;
        if (suffix == "ogg" || suffix == "oga") type = SF_FORMAT_OGG;
    }
    for (const OutputType& entry : outputTypes())
        if (entry.type == type) return &entry;
    error = "cannot tell the file type of " + path + ": name it .wav, .flac, .aiff or .ogg";
    return nullptr;
}

// The sample format `type` writes for `subtype`: the same, or the same depth where WAV's 8-bit
// samples are unsigned and the others' signed; 0 when it holds nothing like it.
int heldAs(const OutputType& type, int subtype) {
    for (int candidate : {subtype, subtype == SF_FORMAT_PCM_S8   ? SF_FORMAT_PCM_U8
                                   : subtype == SF_FORMAT_PCM_U8 ? SF_FORMAT_PCM_S8
                                                                 : subtype})
        if (std::find(type.subtypes.begin(), type.subtypes.end(), candidate) != type.subtypes.end())
            return candidate;
    return 0;
}

const char* subtypeName(int subtype) {
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return "8-bit";
    case SF_FORMAT_PCM_16: return "16-bit";
    case SF_FORMAT_PCM_24: return "24-bit";
    case SF_FORMAT_PCM_32: return "32-bit";
    case SF_FORMAT_FLOAT: return "32-bit float";
    case SF_FORMAT_DOUBLE: return "64-bit float";
    case SF_FORMAT_ULAW: return "mu-law";
    case SF_FORMAT_ALAW: return "A-law";
    case SF_FORMAT_IMA_ADPCM: return "IMA ADPCM";
    case SF_FORMAT_MS_ADPCM: return "Microsoft ADPCM";
    case SF_FORMAT_GSM610: return "GSM 6.10";
    case SF_FORMAT_VORBIS: return "Vorbis";
    case SF_FORMAT_OPUS: return "Opus";
    case SF_FORMAT_ALAC_16:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24:
    case SF_FORMAT_ALAC_32: return "ALAC";
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III: return "MPEG";
    default: return "encoded";
    }
}

// "8-bit, 16-bit or 24-bit", or "Vorbis only".
std::string heldNames(const OutputType& type) {
    if (type.subtypes.size() == 1) return std::string(subtypeName(type.subtypes[0])) + " only";
    std::string names;
    for (size_t i = 0; i < type.subtypes.size(); ++i) {
        if (i > 0) names += i + 1 == type.subtypes.size() ? " or " : ", ";
        names += subtypeName(type.subtypes[i]);
    }
    return names;
}

// Writes all of `size` bytes; returns 0, or the system's error number.
int writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put == 0 ? ENOSPC : errno;
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return 0;
}

// Float WAV with the 18-byte format chunk that sox and older readers expect (libsndfile writes
// 16 bytes, or an extensible header that sox also warns about).
class FloatWavWriter : public AudioWriter {
public:
    FloatWavWriter(int fd, int rate, bool doubles) : fd(fd), rate(rate), doubles(doubles) {}

    bool start(std::string& error) {
        std::vector<unsigned char> header(kHeaderBytes, 0);
        fillHeader(header, 0);
        return put(header.data(), header.size(), error);
    }

    bool write(const float* interleaved, int64_t frames, std::string& error) override {
        const size_t samples = static_cast<size_t>(frames) * 2;
        const uint64_t bytes = samples * (doubles ? 8 : 4);
        if (kHeaderBytes - 8 + dataBytes + bytes > 0xffffffffull) {
            error = "longer than a WAV file can hold (4 GB); name the output .flac";
            return false;
        }
        bool written;
        if (doubles) {
            widened.assign(interleaved, interleaved + samples);
            written = put(widened.data(), bytes, error);
        } else {
            written = put(interleaved, bytes, error);
        }
        dataBytes += bytes;
        this->frames += frames;
        return written;
    }

    bool finish(std::string& error) override {
        std::vector<unsigned char> header(kHeaderBytes, 0);
        fillHeader(header, dataBytes);
        if (lseek(fd, 0, SEEK_SET) != 0) {
            error = writeFailure(errno);
            return false;
        }
        return put(header.data(), header.size(), error);
    }

private:
    static constexpr size_t kHeaderBytes = 12 + 8 + 18 + 8 + 4 + 8;

    bool put(const void* data, size_t size, std::string& error) {
        const int failure = writeAll(fd, data, size);
        if (failure != 0) error = writeFailure(failure);
        return failure == 0;
    }

    static void put(std::vector<unsigned char>& at, size_t offset, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            at[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    static void tag(std::vector<unsigned char>& at, size_t offset, const char* text) {
        std::memcpy(&at[offset], text, 4);
    }

    void fillHeader(std::vector<unsigned char>& h, uint64_t data) const {
        const int sampleBytes = doubles ? 8 : 4;
        tag(h, 0, "RIFF");
        put(h, 4, kHeaderBytes - 8 + data, 4);
        tag(h, 8, "WAVE");
        tag(h, 12, "fmt ");
        put(h, 16, 18, 4);
        put(h, 20, 3, 2);  // IEEE float
        put(h, 22, 2, 2);
        put(h, 24, static_cast<uint64_t>(rate), 4);
        put(h, 28, static_cast<uint64_t>(rate) * 2 * sampleBytes, 4);
        put(h, 32, 2 * sampleBytes, 2);
        put(h, 34, 8 * sampleBytes, 2);
        put(h, 36, 0, 2);  // no extension
        tag(h, 38, "fact");
        put(h, 42, 4, 4);
        put(h, 46, static_cast<uint64_t>(frames), 4);
        tag(h, 50, "data");
        put(h, 54, data, 4);
    }

    int fd;
    int rate;
    bool doubles;
    uint64_t dataBytes = 0;
    int64_t frames = 0;
    std::vector<double> widened;
};

// libsndfile writes through these callbacks into our descriptor, so that a failed write leaves
// its error number with us and is told in our words, not as libsndfile's "System error".
struct Sink {
    int fd;
    int failure = 0;  // the first write's error number
};

sf_count_t sinkLength(void* user) {
    struct stat status {};
    return fstat(static_cast<Sink*>(user)->fd, &status) == 0 ? status.st_size : -1;
}
sf_count_t sinkSeek(sf_count_t offset, int whence, void* user) {
    return lseek(static_cast<Sink*>(user)->fd, offset, whence);
}
sf_count_t sinkRead(void* data, sf_count_t count, void* user) {
    const ssize_t got = ::read(static_cast<Sink*>(user)->fd, data, static_cast<size_t>(count));
    return got < 0 ? 0 : got;
}
sf_count_t sinkWrite(const void* data, sf_count_t count, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    const int failure = writeAll(sink.fd, data, static_cast<size_t>(count));
    if (failure == 0) return count;
    if (sink.failure == 0) sink.failure = failure;
    return 0;
}
sf_count_t sinkTell(void* user) { return lseek(static_cast<Sink*>(user)->fd, 0, SEEK_CUR); }

// Integer samples as libsndfile's int calls take them: the stored value in the top `bits` of a
// 32-bit word. libsndfile 1.2 converts floats to integers by dropping the bits below the
// stored depth, which rounds every sample down: half a step low on average, and a quiet tail
// left as a steady -1 step. Rounded here to nearest, with ties to even, nothing is dropped.
class IntegerSamples {
public:
    explicit IntegerSamples(int bits)
        : scale(std::ldexp(1.0, bits - 1)), highest(scale - 1.0), shift(32 - bits) {}

    // Full scale (1.0) is 2^(bits-1) steps; what lies beyond the highest and lowest step is
    // held there, and NaN is silence.
    const int* convert(const float* samples, size_t count) {
        converted.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const double scaled = static_cast<double>(samples[i]) * scale;
            const double held = scaled >= highest  ? highest
                                : scaled <= -scale ? -scale
                                : scaled == scaled ? std::nearbyint(scaled)
                                                   : 0.0;
            converted[i] = static_cast<int>(static_cast<int64_t>(held) * (int64_t{1} << shift));
        }
        return converted.data();
    }

    // The stored depth of an integer sample format; 0 for the others (float, companded,
    // ADPCM, Vorbis), which libsndfile converts from floats itself.
    static int bitsOf(int subtype) {
        switch (subtype) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8: return 8;
        case SF_FORMAT_PCM_16: return 16;
        case SF_FORMAT_PCM_24: return 24;
        case SF_FORMAT_PCM_32: return 32;
        default: return 0;
        }
    }

private:
    double scale;
    double highest;
    int shift;
    std::vector<int> converted;
};

class SndfileWriter : public AudioWriter {
public:
    explicit SndfileWriter(int fd) : sink{fd} {}
    ~SndfileWriter() override {
        if (file) sf_close(file);
    }

    bool open(int format, int rate, std::string& error) {
        SF_VIRTUAL_IO io{sinkLength, sinkSeek, sinkRead, sinkWrite, sinkTell};
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 2;
        info.format = format;
        file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
        if (!file) {
            error = sink.failure ? writeFailure(sink.failure) : sf_strerror(nullptr);
            return false;
        }
        if (const int bits = IntegerSamples::bitsOf(format & SF_FORMAT_SUBMASK))
            integers = std::make_unique<IntegerSamples>(bits);
        // What libsndfile still converts from floats keeps full scale instead of wrapping.
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        return true;
    }
    bool write(const float* interleaved, int64_t frames, std::string& error) override {
        const sf_count_t written =
            integers
                ? sf_writef_int(
                      file, integers->convert(interleaved, static_cast<size_t>(frames) * 2), frames)
                : sf_writef_float(file, interleaved, frames);
        if (written != frames || sink.failure) {
            error = sink.failure ? writeFailure(sink.failure) : sf_strerror(file);
            return false;
        }
        return true;
    }
    bool finish(std::string& error) override {
        const int result = sf_close(file);
        file = nullptr;
        if (sink.failure || result != 0) {
            error = sink.failure ? writeFailure(sink.failure) : sf_error_number(result);
            return false;
        }
        return true;
    }

private:
    Sink sink;
    SNDFILE* file = nullptr;
    std::unique_ptr<IntegerSamples> integers;  // null: libsndfile takes the floats
};

}  // namespace

std::unique_ptr<AudioReader> AudioReader::open(const std::string& path, bool allowTruncated,
                                               std::string& error, std::string& warning) {
    if (!readableFile(path, "an audio file", error)) return nullptr;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read audio from " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    std::unique_ptr<AudioReader> reader(new AudioReader);
    reader->file = file;
    reader->path = path;
    reader->sampleRate = info.samplerate;
    reader->channels = info.channels;
    reader->fileFormat = info.format;
    // libsndfile gives the largest count there is when the header tells none, as for an Ogg
    // file whose last page is missing.
    reader->promised = info.frames == SF_COUNT_MAX ? kUnknownLength : info.frames;
    reader->allowTruncated = allowTruncated;
    if (info.channels < 1 || info.channels > 2) {
        error = path + " has " + std::to_string(info.channels) +
                " channels; only mono and stereo input can be rendered";
        return nullptr;
    }
    std::string problem;
    if (info.frames <= 0)
        problem = path + " holds no audio (a header only)";
    else if (headerPromisesMore(file))
        problem = path + " is truncated: it holds fewer frames than its header promises";
    if (!problem.empty()) {
        if (!allowTruncated) {
            error = problem + "; --allow-truncated renders what is there";
            return nullptr;
        }
        warning = problem + "; rendered what is there";
        reader->warned = true;
    }
    return reader;
}

AudioReader::~AudioReader() {
    if (file) sf_close(file);
}

int64_t AudioReader::read(float* left, float* right, int64_t count, std::string& error) {
    if (ended) return 0;
    interleaved.resize(static_cast<size_t>(count) * channels);
    sf_count_t got = sf_readf_float(file, interleaved.data(), count);
    const bool failed = got < 0 || sf_error(file) != SF_ERR_NO_ERROR;
    got = std::max<sf_count_t>(got, 0);
    for (sf_count_t i = 0; i < got; ++i) {
        left[i] = interleaved[static_cast<size_t>(i * channels)];
        right[i] = interleaved[static_cast<size_t>(i * channels + channels - 1)];
    }
    delivered += got;
    // A compressed file's frame count comes from its header too: a cut one ends early, or its
    // decoder gives up where the cut is.
    std::string shortfall;
    if (failed)
        shortfall = path + " cannot be decoded past frame " + std::to_string(delivered) + " (" +
                    decoderError(file) + "): it is cut short or damaged";
    else if (got < count && promised == kUnknownLength)
        shortfall = path + " ends early, after " + std::to_string(delivered) +
                    " frames: it is cut short (its header tells no length)";
    else if (got < count && delivered < promised)
        shortfall = path + " is truncated: it ends after " + std::to_string(delivered) +
                    " of the " + std::to_string(promised) + " frames its header promises";
    if (shortfall.empty()) return got;
    if (!allowTruncated) {
        error = shortfall + "; --allow-truncated renders what is there";
        return -1;
    }
    ended = true;
    if (!warned) endedEarlyWarning = shortfall + "; rendered what is there";
    return got;
}

bool readStereo(const std::string& path, StereoSignal& signal, std::string& error) {
    std::string warning;
    const auto reader = AudioReader::open(path, false, error, warning);
    if (!reader) return false;
    signal.rate = reader->rate();
    const int64_t block = 65536;
    for (int64_t got = block; got == block;) {
        const size_t at = signal.left.size();
        signal.left.resize(at + block);
        signal.right.resize(at + block);
        got = reader->read(&signal.left[at], &signal.right[at], block, error);
        if (got < 0) return false;
        signal.left.resize(at + static_cast<size_t>(got));
        signal.right.resize(at + static_cast<size_t>(got));
    }
    return true;
}

bool chooseOutputFormat(const std::string& path, int inputFormat, const std::string& formatOption,
                        int rate, int& format, std::string& note, std::string& error) {
    const OutputType* type = outputType(path, error);
    if (!type) return false;
    if (type->maxRate > 0 && rate > type->maxRate) {
        error = std::string(type->name) + " cannot hold audio at " + std::to_string(rate) +
                " Hz (" + std::to_string(type->maxRate) +
                " Hz at most); write a .wav or .aiff file instead";
        return false;
    }
    if (!formatOption.empty()) {
        const struct {
            const char* name;
            int subtype;
        } names[] = {{"pcm16", SF_FORMAT_PCM_16},
                     {"pcm24", SF_FORMAT_PCM_24},
                     {"pcm32", SF_FORMAT_PCM_32},
                     {"float", SF_FORMAT_FLOAT},
                     {"double", SF_FORMAT_DOUBLE}};
        int subtype = 0;
        for (const auto& entry : names)
            if (formatOption == entry.name) subtype = entry.subtype;
        if (subtype == 0) {
            error =
                "bad format '" + formatOption + "': expected pcm16, pcm24, pcm32, float or double";
            return false;
        }
        if (!heldAs(*type, subtype)) {
            error = std::string(type->name) + " cannot hold " + subtypeName(subtype) +
                    " samples (it holds " + heldNames(*type) + ")";
            return false;
        }
        format = type->type | subtype;
        return true;
    }
    const int inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
    if (const int kept = inputSubtype ? heldAs(*type, inputSubtype) : 0) {
        format = type->type | kept;
        return true;
    }
    format = type->type | type->fallback;
    if (inputSubtype == 0) return true;
    if (type->fallback == SF_FORMAT_VORBIS)
        note = std::string(type->name) + " stores compressed samples, not the input's " +
               subtypeName(inputSubtype) + " ones";
    else
        note = std::string(type->name) + " cannot hold the input's " + subtypeName(inputSubtype) +
               " samples; writing " + subtypeName(type->fallback) + " samples";
    return true;
}

std::unique_ptr<AudioWriter> AudioWriter::create(int fd, int format, int rate, std::string& error) {
    const int subtype = format & SF_FORMAT_SUBMASK;
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV &&
        (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE)) {
        std::unique_ptr<FloatWavWriter> writer(
            new FloatWavWriter(fd, rate, subtype == SF_FORMAT_DOUBLE));
        if (!writer->start(error)) return nullptr;
        return writer;
    }
    std::unique_ptr<SndfileWriter> writer(new SndfileWriter(fd));
    if (!writer->open(format, rate, error)) return nullptr;
    return writer;
}

bool writeSignal(const std::string& path, const StereoSignal& signal, std::string& error,
                 bool& refused) {
    int format = 0;
    std::string note;
    refused = true;
    if (!chooseOutputFormat(path, 0, "", signal.rate, format, note, error)) return false;
    auto target = OutputTarget::open(path, error, refused);
    if (!target) return false;
    std::string why;
    auto writer = AudioWriter::create(target->fd(), format, signal.rate, why);
    std::vector<float> interleaved(2 * signal.frames());
    for (size_t i = 0; i < signal.frames(); ++i) {
        interleaved[2 * i] = signal.left[i];
        interleaved[2 * i + 1] = signal.right[i];
    }
    if (!writer || !writer->write(interleaved.data(), static_cast<int64_t>(signal.frames()), why) ||
        !writer->finish(why)) {
        error = "cannot write " + path + ": " + why;
        return false;
    }
    return target->commit(error);
}

}  // namespace host
}  // namespace quelvar
