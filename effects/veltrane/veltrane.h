// Veltrane: the pitch-dependent panner. Up to five control points form a pan curve over pitch;
// each channel runs through a linear-phase FIR whose gain at every FFT bin is that channel's
// share of the pan at the bin's pitch. At every 512-sample block boundary the points' LFOs
// advance and, when anything moved, both filters are rebuilt for the block just completed.
//
// Threads. The host, the window and the audio thread may all set and read parameters and
// change programs at once, and none of that waits. Every program's unit values live in a store
// any thread reads and writes atomically: a value lands whole in the program current when it
// is set, and the host always reads the current program's. The program records, their engine
// values and the control points' state sit under the point lock. A change to the store is
// posted to them and applied by the thread that sets it when the lock is free, or else by the
// next thread to take the lock, before it reads anything there (the audio thread at its next
// block boundary, the window before it draws the graph).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "effects/veltrane/control_point.h"
#include "effects/veltrane/critical_section.h"
#include "effects/veltrane/editor_hooks.h"
#include "effects/veltrane/fir_engine.h"
#include "effects/veltrane/program.h"
#include "framework/parameter_table.h"
#include "framework/stream_effect.h"

namespace QuelvarEffects {
namespace Veltrane {

constexpr int kNumParams = 2 + kMaxControlPoints * kCPNumParams;
constexpr int kEngineBlock = 512;
constexpr int kFilterBins = kEngineBlock + 1;

enum Parameter { kNumControlPoints = 0, kInterpShape = 1, kFirstPointParameter = 2 };

// The LFO time of one engine block at a host rate; a rate the effect does not support counts
// as 44100.
float BlockSecondsAt(float rate);

class BaseDLL : public StreamEffect {
public:
    explicit BaseDLL(vst::HostCallback host);
    ~BaseDLL() override;

    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;

    // Any thread, also the audio thread during a block: never waits.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void setProgram(int32_t program) override;
    // Any host thread, also while another renames; the name is read whole.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* text) override;
    // Any thread: from the store, like getParameter.
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;

    // User-interface thread, from the graph. Adding takes the next free slot with whatever
    // values it holds; removing shifts the higher points down. Neither is reported to the host.
    void AddControlPoint();
    void RemoveControlPoint(int i);
    void RedrawGraphView();

    // The window registers itself once, when it is made with the effect (before any audio).
    void AttachEditorHooks(EditorHooks* hooks) { editorHooks = hooks; }
    // User-interface thread: everything the graph draws, in one short hold of the point lock.
    void CopyGraphState(GraphSnapshot& snapshot) const;

    // The block of point slot `slot` in the current program. Callers hold the lock.
    const CPParam& CurrentPointParams(int slot) const {
        return programs[appliedProgram].pointParams[slot];
    }
    // For views and tests; callers hold PointLock().
    const ControlPoint& GetControlPoint(int slot) const { return *controlPoints[slot]; }
    CriticalSectionBase& PointLock() const { return *criticalSection; }

    // Audio thread, at every engine block boundary (the left engine's hook).
    void BuildPan();

protected:
    void RestartStream() override;
    void processBlock(float** inputs, float** outputs, int32_t frames) override;

private:
    class PanBuildDelegate final : public BeforeProcessDelegateBase {
    public:
        explicit PanBuildDelegate(BaseDLL* effect) : owner(effect) {}
        void Invoke() override { owner->BuildPan(); }

    private:
        BaseDLL* owner;
    };

    // What a thread posts to the point state, as bits of waitingChanges.
    enum WaitingChange : uint32_t {
        kValuesSet = 1,     // values of the current program changed in the store
        kPhaseSet = 2,      // among them an LFO phase: every LFO restarts
        kProgramChosen = 4  // another program (or the same again) was made current
    };
    // Under the lock, whenever a thread takes it afresh: the records and points take up every
    // change posted since.
    void ApplyWaitingChanges();
    // Under the lock: the current program's record and the live copies take its values from
    // the store.
    void TakeStoredValues();
    // Under the lock: the record and the live copies take one value.
    void TakeValue(int32_t index, float unit);
    // Under the lock: stores a value (held to its range) in the store and the current program's
    // record, and brings the points up to date.
    void StoreParameter(int32_t index, float value);
    // Under the lock: point slot `from`'s parameters, in the store and the record, and its LFO
    // state move to slot `to`.
    void MovePoint(int to, int from);
    void ResetControlPoints();
    void ResetAllPoints();
    void InsertSorted(int slot);
    bool PrepareControlPoints(float dt);
    void RebuildFilters(int n, WaveShapeEnum shape);
    template <class Interpolation>
    void WalkBins(int n, Interpolation interpolate);
    class CachedSineInterpolation;
    void CreatePitchBins(float rate);
    // The editor is shown the stored values of parameters first..last.
    void ShowParameters(int32_t first, int32_t last);
    EditorHooks* GraphEditor() const { return editorHooks; }

    std::unique_ptr<SettlingCriticalSection> criticalSection;
    EditorHooks* editorHooks = nullptr;
    PanBuildDelegate panBuildDelegate{this};
    FftOverlapAdd leftEngine{kEngineBlock};
    FftOverlapAdd rightEngine{kEngineBlock};
    CustomFirSource leftFirSource{kEngineBlock};
    CustomFirSource rightFirSource{kEngineBlock};

    // Audio thread only.
    std::array<float, kFilterBins> panMap{};        // right gain p, then left gain 1 - p
    std::array<float, kFilterBins> lastRightMap{};  // the right gains the filters hold
    bool filtersBuilt = false;
    // The sine interpolation weight of each bin and the two point pitches it was made for:
    // while only pans move, the weights stay and no cosine is taken again.
    struct SineWeight {
        float x0, x1, w;
    };
    std::array<SineWeight, kEngineBlock> sineWeights;
    float missedTime = 0.0f;  // LFO time of boundaries whose update found the lock taken
    // The right input of one run up to a block boundary, read before the left output is
    // written: a host may hand the right input as the left output.
    std::array<float, kEngineBlock> rightInput;

    std::array<float, kEngineBlock> pitchBins{};  // the pitch of each bin at pitchBinsRate
    float pitchBinsRate = 0.0f;

    // Any thread: every program's unit values, by parameter index, and the changes to them the
    // point state has not taken yet (WaitingChange bits).
    LiveValues<kNumParams> storedValues[kNumPrograms];
    std::atomic<uint32_t> waitingChanges{0};

    // Under the lock. The records, live copies and points follow appliedProgram, which becomes
    // the host's current program when the lock is next taken after a program change.
    Program programs[kNumPrograms];
    int appliedProgram = 0;
    float numControlPointsUnit = 0.0f;
    int numControlPoints = 0;
    float interpShapeUnit = 0.0f;
    WaveShapeEnum interpShape = kSine;
    std::unique_ptr<ControlPoint> controlPoints[kMaxControlPoints];
    int sortedOrder[kMaxControlPoints] = {0, 1, 2, 3, 4};
    bool rebuildPending = true;

    // Written under the lock by the audio thread, which alone reads them unlocked.
    float sortedPitch[kMaxControlPoints] = {};
    float sortedPan[kMaxControlPoints] = {};

    // Host threads to the audio thread.
    std::atomic<float> blockSeconds;
    std::atomic<float> binRate;  // the rate the bins are at: the host's, or 44100
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
