#include "effects/wendrick/help_text.h"

namespace QuelvarEffects {
namespace Wendrick {

// Fourteen rows show at a time; the panel scrolls through the rest.
const char* const helptext[kHelpLineCount + 1] = {
    "",
    "WHAT IS WENDRICK?",
    "",
    "Wendrick mixes several pitch-shifts of the input signal.  It raises or lowers",
    "their pitches in parallel, and fades each one in and out at the extremes of",
    "its range.  This can make a sound seem to rise or fall forever while its",
    "average pitch stays the same.",
    "It works best with long, static sounds: repeated drum patterns, pad sounds,",
    "drones.",
    "",
    "The parameters:",
    "",
    "GROOVES: number of parallel pitch-shifts used.",
    "",
    "RANGE: number of semitones over which the grooves are spaced",
    "",
    "SPEED: rate at which groove rise or fall in pitch.  Units are in cycles",
    "per second (Hz).",
    "",
    "PITCH BIAS: biases the grooves towards the bottom or top of their",
    "movement range.",
    "",
    "VOL BIAS: pulls the fade at the ends of the wendrick from concave",
    "(negative), through straight (zero), to convex (positive).",
    "",
    "LOUDEST PITCH: raises or lowers the centre point for the fades.",
    "",
    "RENDER LEVEL: higher render levels give cleaner results but take more",
    "CPU time.  The render level decreases by itself when the computer runs",
    "out of CPU time.",
    "",
    "DRY/WET SLIDERS: mix wendricked sound with input signal.",
    "EOF",
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
