/*
 * Implements the log view. The constructor sizes a ring of lineCount rows, each lineChars
 * characters plus a final zero, from the view's size. The stream operators append to the current
 * row and wrap into the next one when it fills. EndLine moves the ring on and blanks the new
 * current row, marking the view dirty. Row maps a top-down row to its ring slot, so draw shows the
 * oldest line first and the current one last, then clears the dirty flag.
 */
#include "framework/gui/live_log.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/utilities.h"

namespace QuelvarEffects {

using namespace VSTGUI;

// Starts with a null pointer, so every write through Log does nothing until something sets it.
LogTarget Log;

namespace {

// Pixels kept free inside each edge of the view; draw also starts its first row this far down.
constexpr int kMargin = 12;
// Pixel height of one row, the same 14 that the constructor's 1/14 factor counts lines with.
constexpr int kCellHeight = 14;

// Room for a negative count of cells reads as none.
int Cells(double extent, double perCell) {
    // Worked example: a 200-pixel width at 1/6 gives (200 - 24) / 6 = 29.3, cut to 29 characters.
    // A 20-pixel extent gives a negative count, which becomes 0.
    const double n = std::trunc((extent - 2 * kMargin) * perCell);
    return n > 0 ? static_cast<int>(n) : 0;
}

}  // namespace

// With 6 x 14 cells, a 200 x 100 view gets (200 - 24) / 6 = 29 characters per line and (100 - 24)
// / 14 = 5 lines.
LiveLog::LiveLog(const CRect& size, CControlListener* listener, int32_t tag)
    : CControl(size, listener, tag, nullptr),
      lineChars(Cells(size.right - size.left, 0.16666666666666666)),
      lineCount(Cells(size.bottom - size.top, 0.07142857142857142)) {
    // A view with no room for a character keeps no lines at all.
    if (lineChars == 0) lineCount = 0;
    if (lineCount > 0) {
        // Zeroing makes every row read as an empty string before anything is written.
        lines.reset(new char[static_cast<size_t>(lineCount) * (lineChars + 1)]);
        std::memset(lines.get(), 0, static_cast<size_t>(lineCount) * (lineChars + 1));
    }
}

// The copy gets its own ring with the same contents and position; a copy of a log that keeps no
// lines keeps a null buffer.
LiveLog::LiveLog(const LiveLog& other)
    : CControl(other),
      lineChars(other.lineChars),
      lineCount(other.lineCount),
      linePos(other.linePos),
      currentLine(other.currentLine) {
    if (lineCount > 0) {
        const size_t bytes = static_cast<size_t>(lineCount) * (lineChars + 1);
        lines.reset(new char[bytes]);
        std::memcpy(lines.get(), other.lines.get(), bytes);
    }
}

LiveLog::~LiveLog() = default;

const char* LiveLog::Row(int r) const {
    if (lineCount == 0 || r < 0 || r >= lineCount) return "";
    // Slot currentLine + 1 holds the oldest line. With 5 lines and currentLine 2, row 0 is slot 3
    // and row 4 is slot (2 + 1 + 4) % 5 = 2, the current line.
    return &lines[static_cast<size_t>((currentLine + 1 + r) % lineCount) * (lineChars + 1)];
}

void LiveLog::EndLine() {
    // Reset before the size check, so even a log that keeps nothing starts its next write at
    // column 0.
    linePos = 0;
    if (lineCount == 0) return;
    currentLine = (currentLine + 1) % lineCount;
    // Blanking the new row drops the oldest line, which that slot held until now.
    lines[static_cast<size_t>(currentLine) * (lineChars + 1)] = '\0';
    setDirty(true);
}

LiveLog& LiveLog::operator<<(LogMsg) {
    EndLine();
    return *this;
}

LiveLog& LiveLog::operator<<(const char* text) {
    if (lineCount == 0 || !text) return *this;
    size_t n = std::strlen(text);
    for (;;) {
        char* line = &lines[static_cast<size_t>(currentLine) * (lineChars + 1)];
        // Strictly less, so that a text reaching exactly the line's end takes the fill branch.
        // With lineChars 29, linePos 25 and n 4, the line fills and ends, and the next pass copies
        // nothing into a new empty line.
        if (linePos + n < static_cast<size_t>(lineChars)) {
            std::memcpy(line + linePos, text, n);
            linePos += static_cast<int>(n);
            line[linePos] = '\0';
            return *this;
        }
        // Fill the line, start the next, and go on with the rest (which may be nothing).
        const size_t part = static_cast<size_t>(lineChars - linePos);
        std::memcpy(line + linePos, text, part);
        line[lineChars] = '\0';
        text += part;
        n -= part;
        EndLine();
    }
}

LiveLog& LiveLog::operator<<(int value) {
    char text[16];
    itoa(value, text);
    return *this << text;
}

LiveLog& LiveLog::operator<<(float value) {
    // NaN is tested first because the comparison value < 0 is false for it.
    if (std::isnan(value)) return *this << "nan";
    if (value < 0) {
        *this << "-";
        value = -value;
    }
    // Tested after the sign is written, so negative infinity prints as "-inf".
    if (std::isinf(value)) return *this << "inf";
    char text[48];
    // 2^31 is the first value past int range; below it, value * 1000 still fits the int cast in
    // the digit loop.
    if (value * 1000.0f >= 2147483648.0f) {
        // Past the range where the digits can be cut in ints; floats this large have no more
        // than two binary places, so three decimals are exact.
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    } else {
        itoa(static_cast<int>(value), text);
        char* end = text + std::strlen(text);
        *end++ = '.';
        // Each digit is cut, not rounded. For 3.14159: the integer part is "3", then 31 % 10 = 1,
        // 314 % 10 = 4 and 3141 % 10 = 1, giving "3.141".
        for (float scale : {10.0f, 100.0f, 1000.0f})
            *end++ = static_cast<char>('0' + static_cast<int>(value * scale) % 10);
        *end = '\0';
    }
    return *this << text;
}

bool LiveLog::isTypeOf(const char* name) const {
    return std::strcmp(name, "LiveLog") == 0 || CControl::isTypeOf(name);
}

// Goes through the copy constructor, so the copy owns its own ring.
VSTGUI::CBaseObject* LiveLog::newCopy() const { return new LiveLog(*this); }

void LiveLog::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    context->setFillColor(kGreyCColor);
    context->drawRect(size, kDrawFilled);
    context->setFont(kSystemFont);
    context->setFontColor(kBlackCColor);
    for (int i = 0; i < lineCount; ++i)
        context->drawString(Row(i),
                            CRect(size.left + kMargin, size.top + kMargin + kCellHeight * i,
                                  size.right - kMargin, size.top + kMargin + kCellHeight * (i + 1)),
                            kLeftText, true);
    // Cleared after painting; the next EndLine sets it again.
    setDirty(false);
}

}  // namespace QuelvarEffects
