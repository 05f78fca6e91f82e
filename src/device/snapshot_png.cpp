// The snapshots as PNG files, through libpng (the desktop build only).
#include <png.h>

#include <cstdio>
#include <fstream>

#include "device/snapshot.h"

namespace tov::device {

namespace {

// Writes one PNG whose rows come from row(y); palette only for the indexed kind.
template <typename Row>
bool writePngRows(const std::filesystem::path& file, int width, int height, int colourType,
                  const std::vector<png_color>& palette, Row row) {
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
  // Quick compression, and four bits a pixel where sixteen colours are all there is: a scripted
  // run writing its end snapshot would otherwise spend a third of its time in zlib.
  png_set_compression_level(png, 1);
  const bool packed = colourType == PNG_COLOR_TYPE_PALETTE && palette.size() <= 16;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               packed ? 4 : 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty())
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  if (packed) png_set_packing(png);  // the rows hold one attribute a byte
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(fp) == 0;
}

}  // namespace

bool writePng(const Screen& screen, const std::filesystem::path& file) {
  std::vector<png_color> colours(16);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = egaColourRgb(screen.palette()[i]);
    colours[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  return writePngRows(file, kScreenWidth, kScreenHeight, PNG_COLOR_TYPE_PALETTE, colours,
                      [&](int y) { return screen.pixels() + y * kScreenWidth; });
}

bool writeRgbaPng(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != 4u * width * height) return false;
  return writePngRows(file, width, height, PNG_COLOR_TYPE_RGBA, {},
                      [&](int y) { return rgba.data() + 4u * width * y; });
}

bool writeSnapshot(const Screen& screen, const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!writePng(screen, dir / (name + ".png"))) return false;
  std::ofstream txt(dir / (name + ".txt"), std::ios::binary);
  for (const std::string& line : textDump(screen)) txt << line << '\n';
  txt.close();  // a full disk shows when the last bytes go out
  return !txt.fail();
}

}  // namespace tov::device
