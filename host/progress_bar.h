// A one-line progress bar redrawn in place on a terminal.
#pragma once

#include <cstdint>
#include <ostream>

namespace quelvar {
namespace host {

class ProgressBar {
public:
    // Draws nothing when `enabled` is false (stderr is not a terminal, or the job is short).
    ProgressBar(std::ostream& stream, bool enabled);
    ~ProgressBar();  // ends the line it drew on
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws only when the whole percentage moves, so a job of tiny blocks does not spend its
    // time on the terminal.
    void update(int64_t done, int64_t total);
    // The job is done: a bar that was drawn shows 100 %, however far the last update got.
    void finish();

private:
    void draw(int percent);

    std::ostream& stream;
    bool enabled;
    int shownPercent = -1;
};

}  // namespace host
}  // namespace quelvar
