// The rate guard every rate-using effect shares: the standard rates are used as the host gives
// them, anything else, however a host came by it, counts as 44100.
#include "framework/sample_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QuelvarEffects;

TEST(SampleRate, StandardRatesAreUsedAndAnyOtherCountsAs44100) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float host, used;
    } cases[] = {
        {8000, 8000},      {11025, 11025},       {16000, 16000},
        {22050, 22050},    {32000, 32000},       {44100, 44100},
        {48000, 48000},    {64000, 64000},       {88200, 88200},
        {96000, 96000},    {98200, 98200},       {176400, 176400},
        {192000, 192000},  {48000.5f, 48000.5f},  // a fraction of a standard rate is kept
        {47999.9f, 44100}, {12345, 44100},       {50000, 44100},
        {384000, 44100},   {0, 44100},           {-0.0f, 44100},
        {-48000, 44100},   {1e30f, 44100},       {2147483648.0f, 44100},
        {inf, 44100},      {-inf, 44100},        {std::nanf(""), 44100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SupportedRateOr44100(c.host), c.used) << c.host;
        EXPECT_EQ(IsSupportedRate(c.host), c.used == c.host) << c.host;
    }
}
