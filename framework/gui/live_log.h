// A scrolling text log: a ring of fixed-width lines sized from the view (6 x 14 pixel cells
// inside a 12-pixel margin), written stream-style and shown oldest line first. `Log` names the
// log a program writes to; while it names none, writing to it does nothing.
#pragma once

#include <memory>

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

// The line-end operand; its value is not looked at.
struct LogMsg {
    LogMsg(int = 0) {}
};

class LiveLog : public VSTGUI::CControl {
public:
    LiveLog(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag);
    LiveLog(const LiveLog& other);
    ~LiveLog() override;

    // UI thread, one writer at a time. A view too small for one character or one line keeps
    // nothing and never loops.
    LiveLog& operator<<(LogMsg);
    LiveLog& operator<<(const char* text);
    LiveLog& operator<<(float value);  // three decimals, cut; "nan" for not a number
    LiveLog& operator<<(int value);
    LiveLog& operator<<(double value) { return *this << static_cast<float>(value); }

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;

    int LineChars() const { return lineChars; }
    int LineCountInRing() const { return lineCount; }
    // Row r from the top as draw shows it (oldest first, the current line last).
    const char* Row(int r) const;

private:
    void EndLine();

    int lineChars;
    int lineCount;
    std::unique_ptr<char[]> lines;  // lineCount rows of lineChars + 1 bytes
    int linePos = 0;
    int currentLine = 0;
};

// A possibly null log: each output does nothing on null and yields the same target, so
// `Log << "Created Log" << LogMsg(0);` is harmless while no log exists.
struct LogTarget {
    LiveLog* log = nullptr;

    template <class T>
    LogTarget operator<<(T value) const {
        if (log) *log << value;
        return *this;
    }
};

// The log the program writes to; nothing sets it in any plug-in.
extern LogTarget Log;

}  // namespace QuelvarEffects
