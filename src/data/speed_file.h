// The speed file "tovtempo.dat": one text line with the animation speed, written as the number's
// text (" 40") and a line end. It is opened as the record files are (never waiting on a FIFO or a
// device, regular files only) and only its first short line is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/record_file.h"

namespace tov {

inline constexpr const char* kSpeedFileName = "tovtempo.dat";
// The slowest speed the speed menu sets; its field shows four digits, and at this value one step
// of a moving picture already takes half a second.
inline constexpr std::int32_t kSlowestAnimationSpeed = 9999;

struct SpeedFileRead {
  bool ok = true;  // false: the file could not be opened or created (error says why)
  // The speed the file holds; none while it is empty (a new file: no speed confirmed yet) or
  // when it is damaged.
  std::optional<std::int32_t> speed;
  // Something the speed menu cannot have written: a speed below 0 or above the slowest, a long
  // first line, a FIFO, a device or a folder in the file's place.
  bool damaged = false;
  std::string error;
};

// Reads the speed file of dir, creating it empty when it is missing.
SpeedFileRead readSpeedFile(const std::filesystem::path& dir);
// Writes the speed as its number text and a line end, beside the old file and renamed over it;
// the file keeps its mode and owner.
bool writeSpeedFile(const DataDirectory& where, std::int32_t speed, std::string& error);
// The numeric value of a speed text: leading blanks skipped, no number gives 0; a value beyond
// 32 bits is held at the 32-bit limit.
std::int32_t speedValue(std::string_view text);

}  // namespace tov
