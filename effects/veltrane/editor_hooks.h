// What the effect asks of its window. The effect's library knows no drawing toolkit, so the
// window registers itself through this interface; with no window attached the effect skips
// every call.
#pragma once

#include <cstdint>

namespace QuelvarEffects {
namespace Veltrane {

// The values the graph draws, copied from the effect in one hold of the point lock.
struct GraphSnapshot {
    struct Point {
        float panUnit, pitchUnit;                // home position
        float panLfoFreqUnit, pitchLfoFreqUnit;  // arrow colours
        float panLfoAmpUnit, pitchLfoAmpUnit;    // arrow lengths
    };
    int numPoints = 0;
    float interpShapeUnit = 0.0f;
    Point points[5] = {};                            // by slot
    float currentPitch[5] = {}, currentPan[5] = {};  // ascending current pitch
};

class EditorHooks {
public:
    virtual ~EditorHooks() = default;
    // Any thread, the audio thread once per block: the graph's points may have moved.
    virtual void RedrawGraphView() = 0;
    // Any thread: an LFO amplitude changed, so the arrows need drawing again.
    virtual void SetGraphViewDirty() = 0;
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
