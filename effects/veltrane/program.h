// A Veltrane program: the point count, the interpolation shape and the parameters of all five
// point slots as unit values, plus a name. Slots 0..5 of an instance hold the factory presets,
// the rest are "blank" (no points).
#pragma once

#include <cstdint>

#include "effects/veltrane/control_point.h"
#include "framework/program_name.h"

namespace QuelvarEffects {
namespace Veltrane {

constexpr int kNumPrograms = 16;
constexpr int kMaxControlPoints = 5;

// The unit value of parameter 0 that selects `count` points: 0.1, 0.3, ... 1.1. Five points are
// stored as 1.1, above the host range, and any value from 1.0 up reads as five.
float PointCountUnit(int count);
// The number of active points a unit value selects, 0..5 whatever the value.
int PointCount(float unit);

struct Program {
    // Each slot knows its own preset, so instances built at the same time on several threads
    // all get the factory programs in order. Slots without a preset are blank.
    explicit Program(int slot);
    Program() : Program(-1) {}

    float numControlPointsUnit;
    float interpShapeUnit;
    CPParam pointParams[kMaxControlPoints];
    ProgramName name;  // any thread, without the point lock
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
