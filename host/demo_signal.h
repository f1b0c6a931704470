// The signal the host renders when it is given no input file: a few seconds that show what a
// spectral effect does to tones, to a moving pitch and to noise.
#pragma once

#include "host/audio_file.h"

namespace quelvar {
namespace host {

// Six seconds of stereo at `rate`, peaking near 0.37 (-8.5 dBFS) and the same at every call:
//   0-2 s  a chord of harmonic tones, a different voicing in each channel;
//   2-4 s  a slow exponential glide from 110 Hz to 3520 Hz, the right channel a fifth above;
//   4-6 s  short noise bursts over a quiet low tone.
StereoSignal demoSignal(int rate);

}  // namespace host
}  // namespace quelvar
