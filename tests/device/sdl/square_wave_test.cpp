/*
 * Checks squareWave by its samples alone: pitch by counting level changes, loudness by the exact
 * values, and rests by zeros throughout.
 */
#include "device/sdl/square_wave.h"

#include <gtest/gtest.h>

namespace tov::device {
namespace {

// Zero counts as not positive, so silence has no changes.
int signChanges(const std::vector<std::int16_t>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) n += (s[i] > 0) != (s[i - 1] > 0);
  return n;
}

TEST(SquareWave, HasThePitchAndOnlyTwoLevels) {
  for (double hertz : {37.0, 440.0, 523.25, 4000.0}) {
    const auto s = squareWave(hertz, 44100, 44100, 1000);
    ASSERT_EQ(s.size(), 44100u);
    // A second of sound holds two level changes per cycle.
    EXPECT_NEAR(signChanges(s), 2 * hertz, 2.0) << hertz;
    for (std::int16_t v : s) ASSERT_TRUE(v == 1000 || v == -1000);
  }
}

TEST(SquareWave, RestsAndUnplayablePitchesAreSilent) {
  // 32767 Hz lies above half the 44100 sample rate.
  for (double hertz : {0.0, -5.0, 32767.0}) {
    const auto s = squareWave(hertz, 44100, 1000);
    ASSERT_EQ(s.size(), 1000u);
    for (std::int16_t v : s) ASSERT_EQ(v, 0) << hertz;
  }
}

}  // namespace
}  // namespace tov::device
