/*
 * Unit tests for the framework's small helpers: number-to-text formatting, min/max/abs macros,
 * guarded division, FFT choices, sample clamping, bearing, stick mapping and launching a URL
 * opener. Each test feeds edge values such as extremes, NaN, signed zeros and infinities, and
 * checks the exact result.
 */
#include "framework/utilities.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "tests/support/scratch_dir.h"

using namespace QuelvarEffects;

namespace {

std::string itoaText(int n) {
    // The buffer starts zero-filled, so the string built from it ends at the first NUL after what
    // itoa wrote.
    char text[32] = {};
    itoa(n, text);
    return text;
}

std::string ftoaText(float v) {
    char text[32] = {};
    ftoa(v, text);
    return text;
}

}  // namespace

TEST(Itoa, WritesPlainDecimalText) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-1, "-1"},
                 {-42, "-42"},
                 {1024, "1024"},
                 {10, "10"},
                 {999999999, "999999999"},
                 {INT_MAX, "2147483647"},
                 {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(itoaText(c.value), c.text) << c.value;
}

// Digits past the third decimal are cut, not rounded: 12.3456 gives 12.345. A negative value cut
// to zero keeps its sign (-0.0004 gives -0), and 123456.7f prints 123456.704 because the nearest
// float is 123456.703125.
TEST(Ftoa, CutsToThreeDecimalsAndDropsTrailingZeros) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},
                 {-0.0f, "0"},
                 {5.0f, "5"},
                 {100.0f, "100"},
                 {0.1f, "0.1"},
                 {0.7f, "0.7"},
                 {2.5f, "2.5"},
                 {-2.5f, "-2.5"},
                 {-0.25f, "-0.25"},
                 {1.0f / 3.0f, "0.333"},
                 {12.3456f, "12.345"},
                 {99.9999f, "99.999"},
                 {10.05f, "10.05"},
                 {0.0015f, "0.001"},
                 {0.0005f, "0"},
                 {-0.0004f, "-0"},
                 {123456.7f, "123456.704"}};
    for (const auto& c : cases) EXPECT_EQ(ftoaText(c.value), c.text) << c.value;
}

TEST(Ftoa, StaysShortForValuesNoDisplayMakes) {
    EXPECT_LE(ftoaText(std::numeric_limits<float>::infinity()).size(), 15u);
    EXPECT_LE(ftoaText(-std::numeric_limits<float>::infinity()).size(), 15u);
    EXPECT_LE(ftoaText(std::nanf("")).size(), 15u);
    EXPECT_LE(ftoaText(3e38f).size(), 15u);
}

// The first argument wins only when the comparison picks it, so ties and NaN fall to the second:
// MIN(0.0f, -0.0f) is -0.0.
TEST(MinMax, SecondArgumentWinsTiesAndNaN) {
    EXPECT_TRUE(std::signbit(MIN(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(MIN(-0.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(MAX(1.0f, std::nanf(""))));
    EXPECT_EQ(MAX(std::nanf(""), 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(MIN(1.0f, std::nanf(""))));
    EXPECT_EQ(MIN(3, 4), 3);
    EXPECT_EQ(MAX(3, 4), 4);
    EXPECT_EQ(ABS(-5), 5);
    EXPECT_EQ(ABS(INT_MIN), INT_MIN);
    EXPECT_FALSE(std::signbit(ABS(-0.0f)));
}

// A divisor below 0.0001 in magnitude, or a NaN divisor, gives 0 instead of a quotient.
TEST(SafeDiv, DividesOnlyByDivisorsFromTheThresholdUp) {
    EXPECT_FLOAT_EQ(SafeDiv(1.0f, 0.0001f), 1.0f / 0.0001f);
    EXPECT_EQ(SafeDiv(1.0f, 0.00009f), 0.0f);
    EXPECT_EQ(SafeDiv(1.0f, -0.00009f), 0.0f);
    EXPECT_EQ(SafeDiv(1.0f, std::nanf("")), 0.0f);
    EXPECT_EQ(SafeDiv(6.0f, -2.0f), -3.0f);
}

// 0.33 and 0.67 already select the larger length; NaN falls to the smallest choices, 512 and 2.
TEST(FftChoices, EachThresholdBelongsToTheUpperRange) {
    EXPECT_EQ(CalcFFTLength(0.329f), 512);
    EXPECT_EQ(CalcFFTLength(0.33f), 1024);
    EXPECT_EQ(CalcFFTLength(0.67f), 2048);
    EXPECT_EQ(CalcFFTLength(std::nanf("")), 512);
    EXPECT_EQ(CalcFFTOverlaps(std::nanf("")), 2);
    EXPECT_EQ(CalcFFTOverlaps(0.0f), 2);
    EXPECT_EQ(CalcFFTOverlaps(0.5f), 4);
    EXPECT_EQ(CalcFFTOverlaps(1.0f), 8);
}

TEST(ClampSample, HoldsToUnitRangeAndSilencesNaN) {
    EXPECT_EQ(ClampSample(2.0f), 1.0f);
    EXPECT_EQ(ClampSample(-2.0f), -1.0f);
    EXPECT_EQ(ClampSample(0.25f), 0.25f);
    EXPECT_EQ(ClampSample(std::nanf("")), 0.0f);
    EXPECT_EQ(ClampSample(-std::numeric_limits<float>::infinity()), -1.0f);
}

TEST(Bearing, IsAtan2OfXOverY) {
    const float points[][2] = {{1, 1}, {1, 0}, {0, -1}, {-1, 1}, {-2, -3}, {0.5f, 4}};
    for (const auto& p : points)
        EXPECT_NEAR(BearingFromVector(p[0], p[1]), std::atan2(p[0], p[1]), 1e-5)
            << p[0] << "," << p[1];
    EXPECT_EQ(BearingFromVector(0, 0), 0.0f);
}

// The corner (100, 100) lands on the disc of radius 100, with rounding slack, and a point on an
// axis is still scaled.
TEST(PsxStick, MapsOntoDiscAndSquare) {
    float x = 100, y = 100;
    MapPsxStickToCircle(x, y);
    EXPECT_LE(std::sqrt(x * x + y * y), 100.001f);
    float cx = 50, cy = 0;
    MapPsxStickToCircle(cx, cy);
    EXPECT_FLOAT_EQ(cx, 50 * 0.86206895f);
    float sx = 0, sy = 0;
    MapPsxStickToSquare(sx, sy);
    EXPECT_EQ(sx, 0.0f);
    EXPECT_EQ(sy, 0.0f);
}

// The address reaches the opener as one argument: nothing in it is read by a shell.
TEST(OpenUrl, HandsTheAddressOverAsOneArgument) {
    const quelvar::test::ScratchDir dir("openurl");
    ASSERT_TRUE(dir.made());
    const std::string opener = dir / "opener";
    const std::string record = dir / "args";
    {
        std::ofstream script(opener);
        // The script records its argument count and its first argument, one per line. A shell that
        // parsed the address would split it at & and ;, and its touch would create the marker.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record << "'\n";
    }
    chmod(opener.c_str(), 0755);
    const std::string url = "http://x/?a=1&b=2;touch " + (dir / "marker");

    ASSERT_TRUE(OpenUrlWith(opener.c_str(), url.c_str()));
    // The test polls for up to 2 seconds (200 × 10 ms) for the record, then waits 50 ms more so
    // the script can finish writing.
    for (int i = 0; i < 200 && access(record.c_str(), R_OK) != 0; ++i) usleep(10000);
    usleep(50000);

    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_NE(access((dir / "marker").c_str(), F_OK), 0);
    EXPECT_FALSE(OpenUrlWith("/nonexistent/opener", "http://x/"));
}
