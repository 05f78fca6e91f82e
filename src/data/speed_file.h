// The speed file "tovtempo.dat": one text line with the animation speed, written as the number's
// text (" 40") and a line end. It is opened as the record files are (never waiting on a FIFO or a
// device, regular files only) and only its first short line is read.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/record_file.h"

namespace tov {

inline constexpr const char* kSpeedFileName = "tovtempo.dat";
// The slowest speed the speed menu sets; its field shows four digits, and at this value one step
// of a moving picture already takes half a second.
inline constexpr std::int32_t kSlowestAnimationSpeed = 9999;

struct StoredSpeed {
  enum class State {
    unset,    // missing (now created empty) or empty: the calibration decides
    stored,   // value holds the speed
    damaged,  // something the speed menu cannot have written: the calibration decides
  } state = State::unset;
  std::int32_t value = 0;
  // Why the file could not be opened or created (state is then damaged or unset).
  DataStatus status;
};

// A missing file is created empty, as the speed file always was.
StoredSpeed readSpeedFile(const DataDirectory& where);
// Replaces the file with the number text of speed and CR LF, atomically.
DataStatus writeSpeedFile(const DataDirectory& where, std::int32_t speed);

// The numeric value of a speed text: leading blanks skipped, no number gives 0; a value beyond
// 32 bits is held at the 32-bit limit.
std::int32_t speedValue(std::string_view text);

}  // namespace tov
