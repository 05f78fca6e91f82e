/*
 * Reads a page back as text or as one short fingerprint; the UTF-8 dump is converted from the byte
 * dump, so both agree on blanks, while the hash takes in only size, pixels and palette.
 */
#include "device/snapshot.h"

#include <cstdio>

#include "text/text.h"

namespace tov::device {

std::vector<std::string> textDumpCp437(const Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column) {
      const std::uint8_t ch = screen.printedAt(row, column);
      // A space for 0 keeps NUL bytes out of the line and column n at index n - 1.
      line += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> textDump(const Screen& screen) {
  std::vector<std::string> lines;
  for (const std::string& l : textDumpCp437(screen)) lines.push_back(text::cp437ToUtf8(l));
  return lines;
}

std::string pageHash(const Screen& screen) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  for (int b : {kScreenWidth >> 8, kScreenWidth & 255, kScreenHeight >> 8, kScreenHeight & 255})
    mix(static_cast<std::uint8_t>(b));
  const std::uint8_t* pixels = screen.pixels();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) mix(pixels[i]);
  for (int i = 0; i < 16; ++i) {
    // Hashing the RGB value rather than the palette entry makes entries that show the same colour
    // count alike.
    const std::uint32_t rgb = egaColourRgb(screen.palette()[i]);
    for (int shift : {16, 8, 0}) mix(static_cast<std::uint8_t>(rgb >> shift));
  }
  // Sixteen digits and the closing NUL; zero padding keeps the length fixed for small values.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace tov::device
