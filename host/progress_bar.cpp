/*
 * Draws a fixed-width bar in place with a carriage return, redrawing only when the whole
 * percentage changes; a shownPercent of -1 marks a bar never drawn, so finish and the destructor
 * then write nothing.
 */
#include "host/progress_bar.h"

#include <algorithm>
#include <string>

namespace quelvar {
namespace host {

constexpr int kBarWidth = 40;

ProgressBar::ProgressBar(std::ostream& s, bool e) : stream(s), enabled(e) {}

ProgressBar::~ProgressBar() {
    if (enabled && shownPercent >= 0) stream << '\n' << std::flush;
}

void ProgressBar::update(int64_t done, int64_t total) {
    if (!enabled || total <= 0) return;
    // Done is clamped to total, so 300 of 200 draws 100 %.
    draw(static_cast<int>(std::min<int64_t>(done, total) * 100 / total));
}

void ProgressBar::finish() {
    if (enabled && shownPercent >= 0) draw(100);
}

void ProgressBar::draw(int percent) {
    if (percent == shownPercent) return;
    shownPercent = percent;
    // At 37 %, 37 * 40 / 100 fills 14 of the 40 cells.
    const int filled = percent * kBarWidth / 100;
    stream << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
           << percent << '%' << std::flush;
}

}  // namespace host
}  // namespace quelvar
