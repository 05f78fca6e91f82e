// Pictures and text read back from the page: indexed PNG files and the 25x80 text dump.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "device/screen.h"

namespace tov::device {

// The page as an indexed PNG with its 16-colour palette; false when the file cannot be written.
bool writePng(const Screen& screen, const std::filesystem::path& file);

// 25 lines of 80 characters (UTF-8): a cell that shows exactly one glyph in one colour over
// attribute 0 is that character, every other cell a blank.
std::vector<std::string> textDump(const Screen& screen);

// The same dump, but each cell as its code page 437 byte (blank when unreadable).
std::vector<std::string> textDumpCp437(const Screen& screen);

// Any picture of 0xRRGGBB pixels, row by row, as an RGB PNG; false when it cannot be written.
bool writeRgbPng(const std::filesystem::path& file, int width, int height,
                 std::span<const std::uint32_t> rgb);

bool writeSnapshot(const Screen& screen, const std::filesystem::path& dir, const std::string& name);

}  // namespace tov::device
