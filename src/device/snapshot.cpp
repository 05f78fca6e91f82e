#include "device/snapshot.h"

#include <png.h>

#include <cstdio>
#include <fstream>

#include "text/text.h"

namespace tov::device {

std::vector<std::string> textDumpCp437(const Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column) {
      const std::uint8_t ch = screen.printedAt(row, column);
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

bool writeSnapshot(const Screen& screen, const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!writePng(screen, dir / (name + ".png"))) return false;
  std::ofstream txt(dir / (name + ".txt"), std::ios::binary);
  for (const std::string& line : textDump(screen)) txt << line << '\n';
  return static_cast<bool>(txt);
}

}  // namespace tov::device
