// The snapshots as PNG files, through libpng (the desktop build only).
#include <png.h>
#include <zlib.h>

#include <vector>

#include "device/private_file.h"
#include "device/snapshot.h"

namespace tov::device {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// One PNG whose rows come from row(y), palette only for the indexed kind, written whole or not
// at all.
template <typename Row>
bool writePngRows(const std::filesystem::path& file, int width, int height, int colourType,
                  const std::vector<png_color>& palette, Row row, std::string* error) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = "cannot write " + file.string() + ": the picture could not be encoded";
    return false;
  }
  png_set_write_fn(png, &bytes, appendBytes, nullptr);
  // Quick compression, and four bits a pixel where sixteen colours are all there is: a scripted
  // run writing its end snapshot would otherwise spend a third of its time in zlib. Pages of
  // flat colour pack as well by runs alone, unfiltered, at a fraction of the cost.
  png_set_compression_level(png, 1);
  const bool packed = colourType == PNG_COLOR_TYPE_PALETTE && palette.size() <= 16;
  if (packed) {
    // Runs look back one byte: a small window and hash table do, and a run writing a snapshot
    // does not have to make room for the large ones.
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_mem_level(png, 1);
    png_set_compression_window_bits(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               packed ? 4 : 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty())
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // The rows hold one attribute a byte: two to a byte here, the left one high.
  std::vector<png_byte> pairs(packed ? static_cast<std::size_t>(width + 1) / 2 : 0);
  for (int y = 0; y < height; ++y) {
    const png_byte* from = row(y);
    if (!packed) {
      png_write_row(png, const_cast<png_bytep>(from));
      continue;
    }
    for (int x = 0; x + 1 < width; x += 2)
      pairs[x / 2] = static_cast<png_byte>((from[x] & 15) << 4 | (from[x + 1] & 15));
    if (width % 2) pairs.back() = static_cast<png_byte>((from[width - 1] & 15) << 4);
    png_write_row(png, pairs.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::string why;
  if (writePrivateFile(file, bytes, why)) return true;
  if (error) *error = why;
  return false;
}

}  // namespace

bool writePng(const Screen& screen, const std::filesystem::path& file, std::string* error) {
  std::vector<png_color> colours(16);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = egaColourRgb(screen.palette()[i]);
    colours[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  return writePngRows(file, kScreenWidth, kScreenHeight, PNG_COLOR_TYPE_PALETTE, colours,
                      [&](int y) { return screen.pixels() + y * kScreenWidth; }, error);
}

bool writeRgbaPng(const std::filesystem::path& file, int width, int height,
                  const std::vector<std::uint8_t>& rgba, std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() != 4u * width * height) {
    if (error) *error = "cannot write " + file.string() + ": no picture of " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels";
    return false;
  }
  return writePngRows(file, width, height, PNG_COLOR_TYPE_RGBA, {},
                      [&](int y) { return rgba.data() + 4u * width * y; }, error);
}

bool writeSnapshot(const Screen& screen, const std::filesystem::path& dir, const std::string& name,
                   std::string* error) {
  std::error_code ec;
  // The pages show pupils' names: a folder made here is its owner's alone, as the files are.
  if (std::filesystem::create_directories(dir, ec) && !ec)
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  if (!writePng(screen, dir / (name + ".png"), error)) return false;
  std::string text;
  for (const std::string& line : textDump(screen)) text += line + '\n';
  std::string why;
  if (writePrivateFile(dir / (name + ".txt"), text, why)) return true;
  if (error) *error = why;
  return false;
}

}  // namespace tov::device
