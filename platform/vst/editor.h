// Editor base classes. AEffEditor is what the host boundary talks to; AEffGUIEditor is the base
// every effect's Editor derives from. Until the drawing toolkit exists an AEffGUIEditor has no
// window: open() declines, so the host is told there is nothing to show.
#pragma once

#include <cstdint>

#include "platform/vst/aeffect.h"

namespace vst {

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* owner) : effect(owner) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    virtual bool open(void* parentWindow) {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual void idle() {}
    bool isOpen() const { return systemWindow != nullptr; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

class AEffGUIEditor : public AEffEditor {
public:
    // Registers itself as the effect's editor, which also sets the record's has-editor flag.
    explicit AEffGUIEditor(AudioEffect* owner);

    // The effect passes every parameter change on; the default shows nothing.
    virtual void setParameter(int32_t /*index*/, float /*value*/) {}

    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;

protected:
    ERect rect{};
};

}  // namespace vst
