// Review sheets of the figure table: every figure drawn by the interpreter with its number beside
// it, and the large digits and signs as the sum lines show them.
#pragma once

#include <filesystem>
#include <ostream>

namespace tov {

// Writes figures-1.png, figures-2.png, ... and digits.png into dir (created when missing).
// 0 when every sheet was written, 1 when one could not be (the reason goes to err).
int writeFigureGallery(const std::filesystem::path& dir, std::ostream& err);

}  // namespace tov
