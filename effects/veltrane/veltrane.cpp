#include "effects/veltrane/veltrane.h"

#include <algorithm>
#include <cstring>

#include "framework/sample_rate.h"
#include "framework/utilities.h"
#include "platform/vst/editor.h"

namespace QuelvarEffects {
namespace Veltrane {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2D94;
// One engine block. The signal itself is delayed by 768 (the block plus the filter's centre
// tap); hosts have always been told 512, and projects are aligned to that.
constexpr int32_t kReportedDelay = 512;
constexpr const char* kEffectName = "Veltrane v1.5";
// Parameter 0 stores five points as 1.1, above the host's range; nothing larger is kept.
constexpr float kMaxPointCountUnit = 1.1f;

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

bool ValidParameter(int32_t index) { return index >= 0 && index < kNumParams; }

int PointOf(int32_t index) { return (index - kFirstPointParameter) / kCPNumParams; }
int SubParameterOf(int32_t index) { return (index - kFirstPointParameter) % kCPNumParams; }
int32_t FirstParameterOf(int point) { return kFirstPointParameter + kCPNumParams * point; }

// The range a parameter's values are held to.
float Bounded(int32_t index, float value) {
    return Clamp(value, 0.0f, index == kNumControlPoints ? kMaxPointCountUnit : 1.0f);
}

bool IsPhase(int32_t index) {
    if (index < kFirstPointParameter) return false;
    const int k = SubParameterOf(index);
    return k == kCPPanLfoPhase || k == kCPPitchLfoPhase;
}

bool IsAmplitude(int32_t index) {
    if (index < kFirstPointParameter) return false;
    const int k = SubParameterOf(index);
    return k == kCPPanLfoAmp || k == kCPPitchLfoAmp;
}

float RecordValue(const Program& program, int32_t index) {
    if (index == kNumControlPoints) return program.numControlPointsUnit;
    if (index == kInterpShape) return program.interpShapeUnit;
    return program.pointParams[PointOf(index)].getParameter(SubParameterOf(index));
}

}  // namespace

BaseDLL::BaseDLL(vst::HostCallback host)
    : StreamEffect(host, kNumPrograms, kNumParams, kEffectName),
      criticalSection(std::make_unique<SettlingCriticalSection>([this] { ApplyWaitingChanges(); })),
      blockSeconds(BlockSecondsAt(sampleRate)),
      binRate(SupportedRateOr44100(sampleRate)) {
    for (int i = 0; i < kNumPrograms; ++i) {
        programs[i] = Program(i);
        for (int32_t index = 0; index < kNumParams; ++index)
            storedValues[i].set(index, RecordValue(programs[i], index));
    }
    curProgram = 0;
    for (int i = 0; i < kMaxControlPoints; ++i)
        controlPoints[i] = std::make_unique<ControlPoint>(i, this);
    setProgram(0);

    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    noTail(true);
    setInitialDelay(kReportedDelay);
    setUniqueID(kUniqueId);

    CreatePitchBins(binRate.load(std::memory_order_relaxed));
    leftEngine.SetBeforeProcessDelegate(&panBuildDelegate);
    leftEngine.SetFilterSource(&leftFirSource);
    rightEngine.SetFilterSource(&rightFirSource);
}

BaseDLL::~BaseDLL() = default;

void BaseDLL::RedrawGraphView() {
    if (EditorHooks* graph = GraphEditor()) graph->RedrawGraphView();
}

void BaseDLL::ShowParameters(int32_t first, int32_t last) {
    if (!editor) return;
    for (int32_t index = first; index <= last; ++index)
        editor->setParameter(index, getParameter(index));
}

// --- parameters and programs -----------------------------------------------------------------

// Stored in the program current at this moment; the points take it up under the lock, now or
// at the lock's next taking. A value that is not a number changes nothing; any other is held
// to its parameter's range, so every value the points and displays use is one a host could
// have sent.
void BaseDLL::setParameter(int32_t index, float value) {
    if (!ValidParameter(index) || value != value) return;
    const float unit = Bounded(index, value);
    const float previous = storedValues[curProgram.load()].exchange(index, unit);
    waitingChanges.fetch_or(IsPhase(index) ? kValuesSet | kPhaseSet : kValuesSet);
    criticalSection->Settle();
    if (IsAmplitude(index) && (previous < unit || previous > unit)) {
        if (EditorHooks* graph = GraphEditor()) graph->SetGraphViewDirty();
    }
    RedrawGraphView();
}

float BaseDLL::getParameter(int32_t index) {
    return ValidParameter(index) ? storedValues[curProgram.load()][index] : 0.0f;
}

// The program is current for the host at once. Its values reach the points whole, in one
// application under the lock, so the audio thread never builds a block from half of one
// program and half of another.
void BaseDLL::setProgram(int32_t program) {
    if (program < 0 || program >= kNumPrograms) return;
    curProgram.store(program);
    waitingChanges.fetch_or(kProgramChosen);
    criticalSection->Settle();
    ShowParameters(0, kNumParams - 1);
    RedrawGraphView();
}

// Taken in one exchange: a change posted between a read and a separate clear would be lost.
void BaseDLL::ApplyWaitingChanges() {
    const uint32_t waiting = waitingChanges.exchange(0);
    if (waiting & kProgramChosen) {
        appliedProgram = curProgram.load();
        TakeStoredValues();
        ResetAllPoints();
    } else if (waiting & kValuesSet) {
        TakeStoredValues();
        // Any phase change restarts every point's LFOs together, keeping their offsets.
        if (waiting & kPhaseSet) ResetAllPoints();
    } else {
        return;
    }
    ResetControlPoints();
    rebuildPending = true;
}

void BaseDLL::TakeStoredValues() {
    const LiveValues<kNumParams>& stored = storedValues[appliedProgram];
    for (int32_t index = 0; index < kNumParams; ++index) TakeValue(index, stored[index]);
}

void BaseDLL::TakeValue(int32_t index, float unit) {
    Program& program = programs[appliedProgram];
    if (index == kNumControlPoints) {
        program.numControlPointsUnit = unit;
        numControlPointsUnit = unit;
        numControlPoints = PointCount(unit);
    } else if (index == kInterpShape) {
        program.interpShapeUnit = unit;
        interpShapeUnit = unit;
        interpShape = UnitVal2WaveShape(unit);
    } else {
        program.pointParams[PointOf(index)].setParameter(SubParameterOf(index), unit, false);
    }
}

void BaseDLL::StoreParameter(int32_t index, float value) {
    const float unit = Bounded(index, value);
    storedValues[appliedProgram].set(index, unit);
    TakeValue(index, unit);
    if (IsPhase(index)) ResetAllPoints();
    ResetControlPoints();
    rebuildPending = true;
}

// Names are whole on every thread by themselves: taking the point lock for them would only
// make a block that meets a name read skip its point update.
void BaseDLL::setProgramName(char* name) { programs[curProgram.load()].name.Store(name); }

void BaseDLL::getProgramName(char* name) { programs[curProgram.load()].name.Load(name); }

void BaseDLL::getParameterName(int32_t index, char* text) {
    text[0] = 0;
    if (!ValidParameter(index)) return;
    if (index == kNumControlPoints)
        std::strcpy(text, "Num CPs");
    else if (index == kInterpShape)
        std::strcpy(text, "Interp Shape");
    else
        CPParam::getParameterName(SubParameterOf(index), text);
}

void BaseDLL::getParameterLabel(int32_t index, char* text) {
    text[0] = 0;
    if (!ValidParameter(index)) return;
    if (index == kNumControlPoints)
        std::strcpy(text, "Num CPs");
    else if (index > kInterpShape)
        CPParam::getParameterLabel(SubParameterOf(index), text);
}

// The engine values a record holds are always those its unit values convert to, so the text is
// made from the stored unit value alone.
void BaseDLL::getParameterDisplay(int32_t index, char* text) {
    text[0] = 0;
    if (!ValidParameter(index)) return;
    const float unit = getParameter(index);
    if (index == kNumControlPoints) {
        itoa(PointCount(unit), text);
    } else if (index == kInterpShape) {
        WaveShape2Name(text, UnitVal2WaveShape(unit));
    } else {
        CPParam point;
        point.setParameter(SubParameterOf(index), unit, true);
        point.getParameterDisplay(SubParameterOf(index), text);
    }
}

void BaseDLL::CopyGraphState(GraphSnapshot& snapshot) const {
    ScopedCriticalSection hold(*criticalSection);
    const int n = numControlPoints;
    snapshot.numPoints = n;
    snapshot.interpShapeUnit = interpShapeUnit;
    for (int i = 0; i < kMaxControlPoints; ++i) {
        const CPParam& p = CurrentPointParams(i);
        snapshot.points[i] = {p.panUnit,          p.pitchUnit,     p.panLfoFreqUnit,
                              p.pitchLfoFreqUnit, p.panLfoAmpUnit, p.pitchLfoAmpUnit};
    }
    for (int i = 0; i < n; ++i) {
        const ControlPoint& point = *controlPoints[sortedOrder[i]];
        snapshot.currentPitch[i] = point.CurrentPitch();
        snapshot.currentPan[i] = point.CurrentPan();
    }
}

// --- control points ----------------------------------------------------------------------------

void BaseDLL::ResetAllPoints() {
    for (auto& point : controlPoints) point->Reset();
}

// Run for slots 0, 1, ... in turn this sorts the active slots by current pitch from scratch;
// points of equal pitch keep ascending slot order.
void BaseDLL::InsertSorted(int slot) {
    const float pitch = controlPoints[slot]->CurrentPitch();
    int j = slot;
    while (j > 0 && controlPoints[sortedOrder[j - 1]]->CurrentPitch() > pitch) {
        sortedOrder[j] = sortedOrder[j - 1];
        --j;
    }
    sortedOrder[j] = slot;
}

void BaseDLL::ResetControlPoints() {
    for (int i = 0; i < numControlPoints; ++i) {
        controlPoints[i]->Update(0.0f);
        InsertSorted(i);
    }
}

void BaseDLL::AddControlPoint() {
    int added = -1;
    {
        ScopedCriticalSection hold(*criticalSection);
        if (numControlPoints < kMaxControlPoints) {
            added = numControlPoints;
            StoreParameter(kNumControlPoints, PointCountUnit(added + 1));
        }
    }
    if (added < 0) return;
    ShowParameters(kNumControlPoints, kNumControlPoints);
    ShowParameters(FirstParameterOf(added), FirstParameterOf(added + 1) - 1);
    RedrawGraphView();
}

// The freed slot keeps a copy of the former last point, which a point added next brings back.
void BaseDLL::RemoveControlPoint(int i) {
    int count = 0;
    {
        ScopedCriticalSection hold(*criticalSection);
        count = numControlPoints;
        if (i < 0 || i >= count) return;
        for (int j = i; j < count - 1; ++j) MovePoint(j, j + 1);
        StoreParameter(kNumControlPoints, PointCountUnit(count - 1));
    }
    ShowParameters(FirstParameterOf(i), FirstParameterOf(count - 1) - 1);
    ShowParameters(kNumControlPoints, kNumControlPoints);
    RedrawGraphView();
}

void BaseDLL::MovePoint(int to, int from) {
    Program& program = programs[appliedProgram];
    program.pointParams[to] = program.pointParams[from];
    for (int k = 0; k < kCPNumParams; ++k)
        storedValues[appliedProgram].set(FirstParameterOf(to) + k,
                                         storedValues[appliedProgram][FirstParameterOf(from) + k]);
    controlPoints[to]->CopyStateFrom(*controlPoints[from]);
}

// --- stream ------------------------------------------------------------------------------------

// Host thread, also while the audio thread runs. Both restart every LFO from its programmed
// phase, which makes transport starts repeat exactly.
void BaseDLL::suspend() {
    {
        ScopedCriticalSection hold(*criticalSection);
        ResetAllPoints();
        ResetControlPoints();
    }
    RedrawGraphView();
}

// The audio of before the stop is dropped at the start of the next block; the filters and the
// pan map stay.
void BaseDLL::resume() {
    {
        ScopedCriticalSection hold(*criticalSection);
        ResetAllPoints();
        ResetControlPoints();
    }
    RequestStreamRestart();
    RedrawGraphView();
}

void BaseDLL::setSampleRate(float rate) {
    StreamEffect::setSampleRate(rate);
    blockSeconds.store(BlockSecondsAt(rate), std::memory_order_relaxed);
    binRate.store(SupportedRateOr44100(rate), std::memory_order_relaxed);
}

// Audio thread. Both channels run in pieces that end at the engines' block boundaries, so the
// left engine's hook rebuilds both filters before either channel transforms that block, and
// the output does not depend on how the host cuts the stream. Each engine reads a stretch
// before it writes it, so in-place buffers are safe; only the right input needs a copy, since
// the left engine writes before the right one reads.
void BaseDLL::processBlock(float** inputs, float** outputs, int32_t frames) {
    RedrawGraphView();
    for (int32_t done = 0; done < frames;) {
        const auto run =
            static_cast<int32_t>(std::min<int64_t>(frames - done, leftEngine.SamplesToBoundary()));
        std::copy(inputs[1] + done, inputs[1] + done + run, rightInput.begin());
        leftEngine.Process(inputs[0] + done, outputs[0] + done, run);
        rightEngine.Process(rightInput.data(), outputs[1] + done, run);
        done += run;
    }
}

void BaseDLL::RestartStream() {
    leftEngine.Reset();
    rightEngine.Reset();
    missedTime = 0.0f;
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
