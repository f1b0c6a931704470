#include "effects/wendrick/groove_gather.h"

#include <cstring>

#include "framework/utilities.h"
#include "framework/vector_clones.h"

namespace QuelvarEffects {
namespace Wendrick {
namespace {

constexpr int kHalf = kVocoderHalf;
// The bins where a groove raising the pitch reads bin 0, whose gaps are filled without looking.
constexpr int kAlwaysFilled = 8;

// A bin with no frequency takes bin k - 1's, in increasing order, so a run of gaps carries the
// nearest partial below it.
inline void FillGaps(float* freq, float* magn, int begin, int end) {
    for (int k = begin; k < end; ++k) {
        if (freq[k] != 0.0f) continue;
        freq[k] = freq[k - 1];
        magn[k] = magn[k - 1];
    }
}

}  // namespace

QUELVAR_VECTOR_CLONES
void GrooveSources::build(const Grooves& grooves) {
    grooveCount = grooves.count();
    for (int g = 0; g < grooveCount; ++g) {
        const float ratio = grooves.ratio(g);
        int32_t* bins = sourceBin[g];
        int inRange = 0;
        for (int k = 1; k <= kHalf; ++k) {
            const float source = static_cast<float>(k) / ratio;
            // Anything from 1024 up reads past the spectrum as surely as 513 does.
            bins[k] = source < 1024.0f ? static_cast<int32_t>(source) : 1024;
            inRange += bins[k] <= kHalf;
        }
        endBin[g] = 1 + inRange;
    }
}

// Per groove, each group of eight output bins takes its source values from one or two loads
// spread by a permutation when its sources lie within sixteen neighbouring bins (always, for a
// groove that does not lower the pitch by more than an octave), else lane by lane. The groups
// are compared first, then the gaps are filled.
QUELVAR_VECTOR_CLONES
void GrooveGather::gather(const Grooves& grooves, const GrooveSources& sources,
                          PhaseVocoderChannel& left, PhaseVocoderChannel& right) {
    typedef float Floats8 __attribute__((vector_size(32)));
    typedef int32_t Ints8 __attribute__((vector_size(32)));
    typedef int64_t Longs4 __attribute__((vector_size(32)));
    static_assert(kHalf % 8 == 0, "output bins 1..512 in groups of eight");
    PhaseVocoderChannel* const channels[2] = {&left, &right};
    for (int c = 0; c < 2; ++c) {
        std::memcpy(sourceMagn[c], channels[c]->analysisMagn, sizeof channels[c]->analysisMagn);
        std::memcpy(sourceFreq[c], channels[c]->analysisFreq, sizeof channels[c]->analysisFreq);
        std::memset(channels[c]->synthesisMagn, 0, sizeof channels[c]->synthesisMagn);
        std::memset(channels[c]->synthesisFreq, 0, sizeof channels[c]->synthesisFreq);
    }
    const Ints8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int g = 0; g < sources.count(); ++g) {
        const float ratio = grooves.ratio(g);
        const float amplitude = grooves.amplitude(g);
        const int32_t* source = sources.bins(g);
        const int end = sources.end(g);
        Ints8 empty[2] = {};
        for (int first = 1; first < end; first += 8) {
            const Ints8 active = (lanes + first) < end;
            const int base = source[first];
            Ints8 bins;
            __builtin_memcpy(&bins, source + first, sizeof bins);
            const Ints8 spread = active ? bins - base : Ints8{};
            const int widest = source[MIN(first + 7, end - 1)] - base;
            for (int c = 0; c < 2; ++c) {
                const float* fromMagnitudes = sourceMagn[c] + base;
                const float* fromFrequencies = sourceFreq[c] + base;
                Floats8 fromMagn, fromFreq;
                if (widest < 8) {
                    Floats8 nearMagn, nearFreq;
                    __builtin_memcpy(&nearMagn, fromMagnitudes, sizeof nearMagn);
                    __builtin_memcpy(&nearFreq, fromFrequencies, sizeof nearFreq);
                    fromMagn = __builtin_shuffle(nearMagn, spread);
                    fromFreq = __builtin_shuffle(nearFreq, spread);
                } else if (widest < 16) {
                    Floats8 lowMagn, highMagn, lowFreq, highFreq;
                    __builtin_memcpy(&lowMagn, fromMagnitudes, sizeof lowMagn);
                    __builtin_memcpy(&highMagn, fromMagnitudes + 8, sizeof highMagn);
                    __builtin_memcpy(&lowFreq, fromFrequencies, sizeof lowFreq);
                    __builtin_memcpy(&highFreq, fromFrequencies + 8, sizeof highFreq);
                    fromMagn = __builtin_shuffle(lowMagn, highMagn, spread);
                    fromFreq = __builtin_shuffle(lowFreq, highFreq, spread);
                } else {
                    for (int i = 0; i < 8; ++i) {
                        fromMagn[i] = fromMagnitudes[spread[i]];
                        fromFreq[i] = fromFrequencies[spread[i]];
                    }
                }
                const Floats8 candidate = fromMagn * amplitude;
                const Floats8 frequency = fromFreq * ratio;
                float* magn = channels[c]->synthesisMagn + first;
                float* freq = channels[c]->synthesisFreq + first;
                Floats8 oldMagn, oldFreq;
                __builtin_memcpy(&oldMagn, magn, sizeof oldMagn);
                __builtin_memcpy(&oldFreq, freq, sizeof oldFreq);
                const Ints8 louder = (candidate > oldMagn) & active;
                const Floats8 newMagn = louder ? candidate : oldMagn;
                const Floats8 newFreq = louder ? frequency : oldFreq;
                __builtin_memcpy(magn, &newMagn, sizeof newMagn);
                __builtin_memcpy(freq, &newFreq, sizeof newFreq);
                if (first > kAlwaysFilled) empty[c] |= (newFreq == 0.0f) & active;
            }
        }
        // The compare above does not read neighbours, so the gaps can be filled after it, in
        // increasing order. At the bottom a groove that raises the pitch reads bin 0 and leaves
        // gaps in almost every frame; above, only silent input does, so those bins are visited
        // only then.
        for (int c = 0; c < 2; ++c) {
            float* magn = channels[c]->synthesisMagn;
            float* freq = channels[c]->synthesisFreq;
            FillGaps(freq, magn, 1, MIN(kAlwaysFilled + 1, end));
            const Longs4 any = reinterpret_cast<Longs4>(empty[c]);
            if ((any[0] | any[1] | any[2] | any[3]) != 0)
                FillGaps(freq, magn, kAlwaysFilled + 1, end);
        }
    }
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
