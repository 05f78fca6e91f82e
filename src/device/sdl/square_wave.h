// The samples of a square-wave tone, as the PC speaker made them, at a modest volume.
#pragma once

#include <cstdint>
#include <vector>

namespace tov::device {

inline constexpr int kToneSampleRate = 44100;
inline constexpr std::int16_t kToneAmplitude = 3000;

// count samples at rate; hertz <= 0, or a pitch above half the rate (which would only alias into
// a false note), gives silence.
std::vector<std::int16_t> squareWave(double hertz, int rate, std::size_t count,
                                     std::int16_t amplitude = kToneAmplitude);

}  // namespace tov::device
