#include "device/sdl/square_wave.h"

#include <cmath>

namespace tov::device {

std::vector<std::int16_t> squareWave(double hertz, int rate, std::size_t count,
                                     std::int16_t amplitude) {
  std::vector<std::int16_t> samples(count, 0);
  if (!(hertz > 0) || rate <= 0 || hertz > rate / 2.0) return samples;
  const double cyclesPerSample = hertz / rate;
  for (std::size_t i = 0; i < count; ++i) {
    // The phase from the sample number, not a running sum, so long tones keep their pitch.
    const double phase = static_cast<double>(i) * cyclesPerSample;
    samples[i] = phase - std::floor(phase) < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace tov::device
