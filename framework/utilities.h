// Arithmetic and text helpers every plug-in carries. Parameter display texts throughout the
// family are made with itoa and ftoa, so their exact output is what hosts show to users.
#pragma once

namespace QuelvarEffects {

// The second argument wins a tie and any comparison with NaN.
inline int MIN(int a, int b) { return a < b ? a : b; }
inline int MAX(int a, int b) { return a > b ? a : b; }
inline float MIN(float a, float b) { return a < b ? a : b; }
inline float MAX(float a, float b) { return a > b ? a : b; }
int ABS(int a);

// An output sample held to -1..1; a sample that is not a number comes out as silence.
inline float ClampSample(float x) {
    if (x > 1.0f) return 1.0f;
    if (x < -1.0f) return -1.0f;
    return x == x ? x : 0.0f;
}
float ABS(float a);

// a / b, or 0 when |b| is below 0.0001 or b is NaN. Inline and branch-free in form so that
// per-bin loops over it vectorise.
inline float SafeDiv(float a, float b) {
    const bool usable = b >= 0.0001f || b <= -0.0001f;  // false for NaN
    return usable ? a / b : 0.0f;
}

float RandFloat();
int CalcFFTLength(float x);
int CalcFFTOverlaps(float x);

// Decimal texts written into the caller's buffer. itoa needs at most 12 bytes; ftoa at most 16
// for the values the effects format. ftoa cuts (never rounds) to three decimals and drops
// trailing zeros and a trailing point.
void itoa(int n, char text[]);
void ftoa(float v, char text[]);

float BearingFromVector(float x, float y);
void MapPsxStickToCircle(float& x, float& y);
void MapPsxStickToSquare(float& x, float& y);

// Shows the maker's support page in the desktop's browser.
void LoadOnlineSupport();
// Hands the address to the desktop's opener as a single argument; no shell is involved, and
// the user-interface thread does not wait for the browser, and nothing of ours is left running
// once it returns.
void OpenUrl(const char url[]);
// The same with a chosen opener program; false when the opener cannot be started.
bool OpenUrlWith(const char opener[], const char url[]);

}  // namespace QuelvarEffects
