// Builds the code page 437 glyph table of the screen from Debian console fonts (PSF 1 or 2 with a
// Unicode table). The primary font is used where it has the character, the fallback elsewhere.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Font {
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, int> byCodePoint;
};

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t(d[at + 3]) << 24);
}

bool load(const char* path, Font& font) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), {});
  if (d.size() < 4) return false;
  std::size_t count = 0, bytesPer = 0, table = 0;
  bool psf2 = false;
  if (d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    font.height = d[3];
    bytesPer = font.height;
    table = 4 + count * bytesPer;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864ab572u) {
    psf2 = true;
    std::size_t header = le32(d, 8);
    count = le32(d, 16);
    bytesPer = le32(d, 20);
    font.height = static_cast<int>(le32(d, 24));
    if (le32(d, 28) != 8) return false;
    table = header + count * bytesPer;
    for (std::size_t g = 0; g < count; ++g)
      font.glyphs.emplace_back(d.begin() + header + g * bytesPer, d.begin() + header + (g + 1) * bytesPer);
  } else {
    return false;
  }
  if (!psf2)
    for (std::size_t g = 0; g < count; ++g)
      font.glyphs.emplace_back(d.begin() + 4 + g * bytesPer, d.begin() + 4 + (g + 1) * bytesPer);
  std::size_t i = table;
  std::size_t g = 0;
  while (g < count && i < d.size()) {
    if (!psf2) {
      if (i + 1 >= d.size()) break;
      unsigned v = d[i] | (d[i + 1] << 8);
      i += 2;
      if (v == 0xFFFF) { ++g; continue; }
      if (v == 0xFFFE) continue;
      font.byCodePoint.emplace(char32_t(v), int(g));
    } else {
      std::uint8_t b = d[i];
      if (b == 0xFF) { ++g; ++i; continue; }
      if (b == 0xFE) { ++i; continue; }
      int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (int k = 1; k < len && i + k < d.size(); ++k) cp = (cp << 6) | (d[i + k] & 0x3F);
      font.byCodePoint.emplace(cp, int(g));
      i += len;
    }
  }
  return font.height == 14;
}

// Unicode of each code page 437 byte, with the graphic forms of the control range.
const char32_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

const std::map<char32_t, char32_t> kAlternatives = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

const std::vector<std::uint8_t>* find(const Font& f, char32_t cp) {
  auto it = f.byCodePoint.find(cp);
  if (it == f.byCodePoint.end()) {
    auto alt = kAlternatives.find(cp);
    if (alt != kAlternatives.end()) it = f.byCodePoint.find(alt->second);
  }
  if (it == f.byCodePoint.end() || it->second >= int(f.glyphs.size())) return nullptr;
  return &f.glyphs[it->second];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen PRIMARY.psf FALLBACK.psf OUT.cpp\n");
    return 2;
  }
  Font primary, fallback;
  if (!load(argv[1], primary) || !load(argv[2], fallback)) {
    std::fprintf(stderr, "fontgen: cannot read an 8x14 PSF font\n");
    return 1;
  }
  FILE* out = std::fopen(argv[3], "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated from Debian console fonts by fontgen.\n#include <cstdint>\n"
                    "namespace tov::device {\nextern const std::uint8_t kFont8x14[256][14] = {\n");
  int missing = 0;
  for (int c = 0; c < 256; ++c) {
    const std::vector<std::uint8_t>* g = nullptr;
    if (c != 0 && c != 32 && c != 255) {
      g = find(primary, kCp437[c]);
      if (!g) g = find(fallback, kCp437[c]);
      if (!g) ++missing;
    }
    std::fprintf(out, "  {");
    for (int r = 0; r < 14; ++r) std::fprintf(out, "%s0x%02x", r ? "," : "", g ? (*g)[r] : 0);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n}  // namespace tov::device\n");
  std::fclose(out);
  if (missing) std::fprintf(stderr, "fontgen: %d characters have no glyph\n", missing);
  return 0;
}
