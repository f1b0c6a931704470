/*
 * Fills in and serves the record a host sees for each effect. The constructor sets the record's
 * defaults and links it to this object; the flag setters turn single bits of record.flags on or
 * off, and the host reads those bits. Every request to the host goes through callHost, which
 * passes the record as the effect and answers 0 when there is no callback.
 */
#include "platform/vst/audio_effect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/vst/editor.h"
#include "platform/vst/host_boundary.h"

namespace vst {

AudioEffect::AudioEffect(HostCallback host, int32_t numPrograms, int32_t numParams)
    : hostCallback(host) {
    record.magic = kEffectMagic;
    record.numPrograms = numPrograms;
    record.numParams = numParams;
    // One input and two outputs are only defaults: an effect's constructor changes them with
    // setNumInputs and setNumOutputs, which runs after this one.
    record.numInputs = 1;
    record.numOutputs = 2;
    record.ioRatio = 1.0f;
    record.version = 1;
    // Linking comes last, once every field the host may read holds its default.
    connectRecord(record, this);
}

// Deletes whichever editor setEditor set last, if any.
AudioEffect::~AudioEffect() { delete editor; }

// The flag follows the pointer, so passing null clears kFlagHasEditor and the host no longer sees
// an editor.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    if (editor)
        record.flags |= kFlagHasEditor;
    else
        record.flags &= ~kFlagHasEditor;
}

void AudioEffect::canProcessReplacing(bool state) {
    if (state)
        record.flags |= kFlagCanReplace;
    else
        record.flags &= ~kFlagCanReplace;
}

void AudioEffect::noTail(bool state) {
    if (state)
        record.flags |= kFlagNoSoundInStop;
    else
        record.flags &= ~kFlagNoSoundInStop;
}

void AudioEffect::setParameter(int32_t, float) {}
float AudioEffect::getParameter(int32_t) { return 0.0f; }

// The value is stored before the host is told, so a host that calls getParameter while handling
// audioMasterAutomate reads the new value.
void AudioEffect::setParameterAutomated(int32_t index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::getParameterLabel(int32_t, char* text) { *text = 0; }
void AudioEffect::getParameterDisplay(int32_t, char* text) { *text = 0; }
void AudioEffect::getParameterName(int32_t, char* text) { *text = 0; }
void AudioEffect::setProgramName(char*) {}
void AudioEffect::getProgramName(char* name) { *name = 0; }

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                               float opt) {
    // With no callback, every request, version and canDo included, answers 0.
    return hostCallback ? hostCallback(&record, opcode, index, value, ptr, opt) : 0;
}

int32_t AudioEffect::getMasterVersion() {
    const intptr_t version = callHost(audioMasterVersion);
    // A host answering 0, or no host at all, counts as version 1.
    return version ? static_cast<int32_t>(version) : 1;
}

// Example: gain 0.5 gives 20 * log10(0.5) = -6.0206, written as "-6.02"; with maxSize 4, snprintf
// cuts this to "-6." and its zero. Zero, negative and NaN gains all fail gain > 0 and give "-oo".
// A maxSize of 0 or less writes nothing, not even a zero.
void AudioEffect::dB2string(float gain, char* text, int32_t maxSize) {
    if (maxSize <= 0) return;
    if (!(gain > 0.0f)) {
        std::snprintf(text, static_cast<size_t>(maxSize), "-oo");
        return;
    }
    std::snprintf(text, static_cast<size_t>(maxSize), "%.2f", 20.0 * std::log10(gain));
}

// Each of these three is true only when the host answers nonzero, and false when there is no
// callback.
bool AudioEffectX::ioChanged() { return callHost(audioMasterIOChanged) != 0; }
bool AudioEffectX::beginEdit(int32_t index) { return callHost(audioMasterBeginEdit, index) != 0; }
bool AudioEffectX::endEdit(int32_t index) { return callHost(audioMasterEndEdit, index) != 0; }

}  // namespace vst
