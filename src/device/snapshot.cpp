#include "device/snapshot.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "text/text.h"

namespace tov::device {

namespace {

// Glyph bitmaps to characters; the first character of each distinct bitmap wins, so blanks and
// duplicates read as the plainest character.
const std::map<std::array<std::uint8_t, 14>, std::uint8_t>& glyphIndex() {
  static const auto index = [] {
    std::map<std::array<std::uint8_t, 14>, std::uint8_t> m;
    auto add = [&](int c) {
      std::array<std::uint8_t, 14> key{};
      for (int r = 0; r < 14; ++r) key[r] = kFont8x14[c][r];
      m.emplace(key, static_cast<std::uint8_t>(c));
    };
    for (int c = 32; c < 127; ++c) add(c);
    for (int c = 128; c < 256; ++c) add(c);
    for (int c = 1; c < 32; ++c) add(c);
    add(127);
    return m;
  }();
  return index;
}

std::uint8_t readCell(const Screen& s, int row, int column) {
  const int x0 = column * kCellWidth, y0 = row * kCellHeight;
  int colour = 0;
  bool background = false;
  std::array<std::uint8_t, 14> bits{};
  for (int r = 0; r < kCellHeight; ++r) {
    for (int b = 0; b < kCellWidth; ++b) {
      const int a = s.attributeAt(x0 + b, y0 + r);
      if (a == 0) {
        background = true;
        continue;
      }
      if (colour == 0) colour = a;
      if (a != colour) return ' ';
      bits[r] |= static_cast<std::uint8_t>(0x80 >> b);
    }
  }
  // A cell with no background at all is a filled area, not text.
  if (colour == 0 || !background) return ' ';
  const auto& index = glyphIndex();
  const auto it = index.find(bits);
  return it == index.end() ? ' ' : it->second;
}

}  // namespace

std::vector<std::string> textDumpCp437(const Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column)
      line += static_cast<char>(readCell(screen, row, column));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> textDump(const Screen& screen) {
  std::vector<std::string> lines;
  for (const std::string& l : textDumpCp437(screen)) lines.push_back(text::cp437ToUtf8(l));
  return lines;
}

bool writePng(const Screen& screen, const std::filesystem::path& file) {
  FILE* fp = std::fopen(file.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = egaColourRgb(screen.palette()[i]);
    colours[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y)
    png_write_row(png, const_cast<png_bytep>(screen.pixels() + y * kScreenWidth));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(fp) == 0;
}

bool writeRgbPng(const std::filesystem::path& file, int width, int height,
                 std::span<const std::uint32_t> rgb) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height)
    return false;
  FILE* fp = std::fopen(file.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = rgb[static_cast<std::size_t>(y) * width + x];
      row[3 * x] = static_cast<png_byte>(c >> 16);
      row[3 * x + 1] = static_cast<png_byte>(c >> 8);
      row[3 * x + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(fp) == 0;
}

bool writeSnapshot(const Screen& screen, const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!writePng(screen, dir / (name + ".png"))) return false;
  std::ofstream txt(dir / (name + ".txt"), std::ios::binary);
  for (const std::string& line : textDump(screen)) txt << line << '\n';
  return static_cast<bool>(txt);
}

}  // namespace tov::device
