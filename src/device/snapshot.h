// Pictures and text read back from the page: indexed PNG files and the 25x80 text dump.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device/screen.h"

namespace tov::device {

// The page as an indexed PNG with its 16-colour palette; false when the file cannot be written.
bool writePng(const Screen& screen, const std::filesystem::path& file);

// A picture of width x height pixels, four bytes each (red, green, blue, alpha), row by row from
// the top, as a PNG with transparency; false when the file cannot be written.
bool writeRgbaPng(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgba);

// 25 lines of 80 characters (UTF-8): the characters printed on the page, a blank where nothing
// printed shows (never printed, or drawn over since).
std::vector<std::string> textDump(const Screen& screen);

// The same dump, each cell as its code page 437 byte.
std::vector<std::string> textDumpCp437(const Screen& screen);

bool writeSnapshot(const Screen& screen, const std::filesystem::path& dir, const std::string& name);

}  // namespace tov::device
