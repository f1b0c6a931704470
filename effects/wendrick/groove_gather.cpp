#include "effects/wendrick/groove_gather.h"

#include <cstring>

#include "framework/utilities.h"
#include "framework/vector_clones.h"

namespace QuelvarEffects {
namespace Wendrick {
namespace {

constexpr int kHalf = kVocoderHalf;
// A chunk of bins a gap search looks at at once: a chunk without an empty bin costs one
// vector test.
constexpr int kGapChunk = 64;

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

QUELVAR_VECTOR_CLONES
void GrooveGather::gather(const Grooves& grooves, const GrooveSources& sources, PhaseVocoderChannel& channel) {
    const float* analysisMagn = channel.analysisMagn;
    const float* analysisFreq = channel.analysisFreq;
    float* magn = channel.synthesisMagn;
    float* freq = channel.synthesisFreq;
    std::memset(magn, 0, sizeof channel.synthesisMagn);
    std::memset(freq, 0, sizeof channel.synthesisFreq);
    for (int g = 0; g < sources.count(); ++g) {
        const float ratio = grooves.ratio(g);
        const float amplitude = grooves.amplitude(g);
        const int32_t* source = sources.bins(g);
        const int end = sources.end(g);
        for (int k = 1; k < end; ++k) {
            candidateMagn[k] = analysisMagn[source[k]] * amplitude;
            candidateFreq[k] = analysisFreq[source[k]] * ratio;
        }
        for (int k = 1; k < end; ++k) {
            const bool louder = candidateMagn[k] > magn[k];
            magn[k] = louder ? candidateMagn[k] : magn[k];
            freq[k] = louder ? candidateFreq[k] : freq[k];
        }
        for (int start = 1; start < end; start += kGapChunk) {
            const int stop = MIN(start + kGapChunk, end);
            bool empty = false;
            for (int k = start; k < stop; ++k) empty |= freq[k] == 0.0f;
            if (!empty) continue;
            for (int k = start; k < stop; ++k) {
                if (freq[k] != 0.0f) continue;
                freq[k] = freq[k - 1];
                magn[k] = magn[k - 1];
            }
        }
    }
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
