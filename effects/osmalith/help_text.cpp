#include "effects/osmalith/help_text.h"

namespace QuelvarEffects {
namespace Osmalith {

// Twelve rows show at a time; the panel scrolls through the rest.
const char* const helptext[kHelpLineCount + 1] = {
    "",
    "WHAT IS OSMALITH?",
    "",
    "Osmalith creates harmonic resonances: it finds the dominant frequencies of the input",
    "and pitch-shifts each of them by the intervals of the harmonic series, two to",
    "seventeen times its frequency.  Mix the resonances with the dry signal, or use them",
    "on their own.",
    "",
    "It works best with harmonically simple input: single notes rather than chords,",
    "plucked or sung lines rather than dense mixes.",
    "",
    "How to control it:",
    "",
    "The left graph shows the volume level of each of the sixteen stages of the harmonic",
    "series; the three dials under it shape that curve.",
    "",
    "HOME: stage of the harmonic series with the loudest volume level.  Raises and lowers",
    "average pitch of the resonances.",
    "",
    "SPREAD: range of the harmonic series over which stages have a volume level.  Affects",
    "complexity of the resonances.",
    "",
    "SHAPE: makes the volume level curve concave or convex.  Affects the \"cleanness\" of",
    "the resonances.",
    "",
    "The right graph shows the response envelope of the resonances; the four dials under",
    "it control how they attack and decay.",
    "",
    "ATTACK TIME: Time for resonances to reach their full volume, in seconds.",
    "",
    "ATTACK LEVEL: Initial volume of resonances, in decibels.",
    "",
    "DECAY TIME: Rate at which resonances decay, expressed as a half-life in seconds.",
    "",
    "DECAY LEVEL: Initial volume of decay, in decibels.",
    "",
    "Other controls:",
    "",
    "RENDER LEVEL: higher levels sound cleaner and take more CPU time.  The level",
    "drops by itself when the computer runs out of CPU time.",
    "",
    "DRY/WET SLIDERS: mix dry input signal with added resonances.",
    "EOF",
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
