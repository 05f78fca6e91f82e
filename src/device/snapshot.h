// Pictures and text read back from the page: indexed PNG files (snapshot_png.cpp, the desktop
// build only), the 25x80 text dump and the page hash.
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

// FNV-1a over the page's attribute bytes row by row (after its width and height, two bytes
// each, high first), then the 16 palette colours as red, green, blue: what the page shows, as
// 16 hex digits. It equals the hash of the indexed PNG's pixels and palette.
std::string pageHash(const Screen& screen);

// NAME.png and NAME.txt in dir.
bool writeSnapshot(const Screen& screen, const std::filesystem::path& dir, const std::string& name);

}  // namespace tov::device
