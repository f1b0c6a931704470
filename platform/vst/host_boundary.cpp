#include "platform/vst/host_boundary.h"

#include <algorithm>
#include <cmath>

#include "platform/vst/audio_effect.h"
#include "platform/vst/editor.h"
#include "platform/vst/float_mode.h"
#include "platform/vst/host_text.h"
#include "platform/vst/offscreen_editor.h"

namespace vst {
namespace {

// Effects write their texts into a scratch this large; only then is the text cut to what the
// host's buffer holds, so no effect text can run past a host buffer.
constexpr size_t kScratchText = 256;

AudioEffect* effectOf(AEffect* record) {
    return record ? static_cast<AudioEffect*>(record->object) : nullptr;
}

bool validParameter(const AudioEffect& effect, int32_t index) {
    return index >= 0 && index < effect.getNumParams();
}

bool validProgram(const AudioEffect& effect, intptr_t program) {
    return program >= 0 && program < effect.getNumPrograms();
}

// Copies text into a host buffer of `capacity` bytes, always terminated and never ending inside
// a character.
void copyOut(const char* text, void* hostBuffer, size_t capacity) {
    copyText(text, static_cast<char*>(hostBuffer), capacity);
}

// Runs one of the effect's text getters into the scratch and hands the cut text to the host.
template <class Getter>
intptr_t textRequest(void* hostBuffer, size_t capacity, Getter getter) {
    if (!hostBuffer) return 0;
    char scratch[kScratchText] = {};
    const bool ok = getter(scratch);
    scratch[kScratchText - 1] = 0;
    copyOut(scratch, hostBuffer, capacity);
    return ok ? 1 : 0;
}

bool channelsPresent(float** buffers, int32_t count) {
    if (!buffers) return false;
    for (int32_t c = 0; c < count; ++c)
        if (!buffers[c]) return false;
    return true;
}

// Any host thread, while the effect exists. Checks the opcode's arguments (indices, program
// numbers, rates, sizes, text buffers) before the effect sees them; unknown opcodes answer 0.
intptr_t dispatch(AEffect* record, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                  float opt) {
    AudioEffect* effect = effectOf(record);
    if (!effect) return 0;
    auto* effectX = static_cast<AudioEffectX*>(effect);
    AEffEditor* editor = effect->getEditor();

    switch (opcode) {
    case effOpen: effect->open(); return 0;
    case effClose:
        effect->close();
        delete effect;
        return 1;
    case effSetProgram:
        if (validProgram(*effect, value)) effect->setProgram(static_cast<int32_t>(value));
        return 0;
    case effGetProgram: return effect->getProgram();
    case effSetProgramName: {
        if (!ptr) return 0;
        char name[kMaxProgramNameSize] = {};
        copyOut(static_cast<const char*>(ptr), name, sizeof name);
        effect->setProgramName(name);
        return 0;
    }
    case effGetProgramName:
        return textRequest(ptr, kMaxProgramNameSize, [&](char* text) {
            effect->getProgramName(text);
            return true;
        });
    case effGetProgramNameIndexed:
        if (!validProgram(*effect, index)) return 0;
        return textRequest(ptr, kMaxProgramNameSize, [&](char* text) {
            return effectX->getProgramNameIndexed(static_cast<int32_t>(value), index, text);
        });
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        if (!ptr) return 0;
        if (!validParameter(*effect, index)) {
            *static_cast<char*>(ptr) = 0;
            return 0;
        }
        return textRequest(ptr, kMaxParameterTextSize, [&](char* text) {
            if (opcode == effGetParamLabel) effect->getParameterLabel(index, text);
            if (opcode == effGetParamDisplay) effect->getParameterDisplay(index, text);
            if (opcode == effGetParamName) effect->getParameterName(index, text);
            return true;
        });
    case effCanBeAutomated: return validParameter(*effect, index) ? 1 : 0;
    case effSetSampleRate:
        if (std::isfinite(opt) && opt > 0.0f) effect->setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        if (value >= 1 && value <= INT32_MAX) effect->setBlockSize(static_cast<int32_t>(value));
        return 0;
    case effMainsChanged:
        if (value)
            effect->resume();
        else
            effect->suspend();
        return 0;
    case effEditGetRect:
        if (!ptr) return 0;
        *static_cast<ERect**>(ptr) = nullptr;
        return editor && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen: return editor && editor->openFromHost(ptr) ? 1 : 0;
    case effEditClose:
        if (editor) editor->closeFromHost();
        return 0;
    case effEditIdle:
        if (editor) editor->idleFromHost();
        return 0;
    case effGetEffectName:
        return textRequest(ptr, kMaxEffectNameSize,
                           [&](char* text) { return effectX->getEffectName(text); });
    case effGetVendorString:
        return textRequest(ptr, kMaxVendorStringSize,
                           [&](char* text) { return effectX->getVendorString(text); });
    case effGetProductString:
        return textRequest(ptr, kMaxProductStringSize,
                           [&](char* text) { return effectX->getProductString(text); });
    case effGetVendorVersion: return effectX->getVendorVersion();
    case effCanDo: return ptr ? effectX->canDo(static_cast<const char*>(ptr)) : 0;
    case effVendorSpecific:
        return editor && index == kOffscreenMagic ? editor->offscreenFromHost(value, ptr) : 0;
    case effGetPlugCategory: return kPlugCategoryEffect;
    case effGetVstVersion: return kVstVersion;
    default: return 0;
    }
}

// Any host thread. An index outside the effect's range changes nothing; the value itself is
// checked where every caller meets (the effect-with-editor class), since editors call too.
void setParameter(AEffect* record, int32_t index, float value) {
    AudioEffect* effect = effectOf(record);
    if (effect && validParameter(*effect, index)) effect->setParameter(index, value);
}

// Any host thread. An index outside the effect's range reads 0.
float getParameter(AEffect* record, int32_t index) {
    AudioEffect* effect = effectOf(record);
    return effect && validParameter(*effect, index) ? effect->getParameter(index) : 0.0f;
}

// Audio thread, once per host block. Ignores empty or negative blocks and missing channel
// buffers; inputs and outputs may be the same memory. Denormals are flushed while the effect
// runs and the host's floating-point mode is restored afterwards.
void processReplacing(AEffect* record, float** inputs, float** outputs, int32_t frames) {
    AudioEffect* effect = effectOf(record);
    if (!effect || frames <= 0) return;
    if (!channelsPresent(inputs, record->numInputs) ||
        !channelsPresent(outputs, record->numOutputs))
        return;
    ScopedFlushDenormals flush;
    effect->processReplacing(inputs, outputs, frames);
}

// Audio thread, from hosts that still use the accumulating call. Runs the replacing process in
// short pieces into a stack buffer and adds each piece to the host's outputs.
void processAccumulating(AEffect* record, float** inputs, float** outputs, int32_t frames) {
    AudioEffect* effect = effectOf(record);
    if (!effect || frames <= 0) return;
    if (!channelsPresent(inputs, record->numInputs) ||
        !channelsPresent(outputs, record->numOutputs))
        return;
    constexpr int32_t kPiece = 256;
    constexpr int32_t kMaxChannels = 2;
    if (record->numInputs > kMaxChannels || record->numOutputs > kMaxChannels) return;
    ScopedFlushDenormals flush;
    float scratch[kMaxChannels][kPiece];
    for (int32_t done = 0; done < frames;) {
        const int32_t length = std::min(kPiece, frames - done);
        float* pieceIn[kMaxChannels] = {};
        float* pieceOut[kMaxChannels] = {scratch[0], scratch[1]};
        for (int32_t c = 0; c < record->numInputs; ++c) pieceIn[c] = inputs[c] + done;
        effect->processReplacing(pieceIn, pieceOut, length);
        for (int32_t c = 0; c < record->numOutputs; ++c)
            for (int32_t i = 0; i < length; ++i) outputs[c][done + i] += scratch[c][i];
        done += length;
    }
}

}  // namespace

void connectRecord(AEffect& record, AudioEffect* effect) {
    record.object = effect;
    record.dispatcher = dispatch;
    record.setParameter = setParameter;
    record.getParameter = getParameter;
    record.processReplacing = processReplacing;
    record.process = processAccumulating;
}

}  // namespace vst
