// The speed file "tovtempo.dat": one text line with the animation speed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tov {

inline constexpr const char* kSpeedFileName = "tovtempo.dat";

struct SpeedFileRead {
  bool ok = true;  // false: the file could not be created (error says why)
  // The speed the file holds; none while it is empty (a new file: no speed confirmed yet).
  std::optional<std::int32_t> speed;
  std::string error;
};

// Reads the speed file of dir, creating it empty when it is missing.
SpeedFileRead readSpeedFile(const std::filesystem::path& dir);
// Writes the speed as its number text and a line end, beside the old file and renamed over it.
bool writeSpeedFile(const std::filesystem::path& dir, std::int32_t speed, std::string& error);
// The numeric value of a speed text: leading blanks skipped, no number gives 0.
std::int32_t speedValue(std::string_view text);

}  // namespace tov
