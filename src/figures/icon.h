// The program's icon: the mascot monkey's face (figure 27) as the game choice menu shows it,
// drawn on the page at a large scale and reduced to a square picture on a transparent ground.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <vector>

namespace tov {

struct IconImage {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size x size pixels, red, green, blue, alpha, from the top
};

// The icon at size x size pixels (size at least 1).
IconImage drawIcon(int size);

// Writes dir/hicolor/NxN/apps/tovertal.png for every size (directories created when missing).
// 0 when every file was written, 1 when one could not be (the reason goes to err).
int writeIcons(const std::filesystem::path& dir, std::span<const int> sizes, std::ostream& err);

}  // namespace tov
