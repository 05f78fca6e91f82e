// Builds the code page 437 glyph table of the screen from Debian console fonts (PSF 1 or 2 with a
// Unicode table). The primary font is used where it has the character, the fallback elsewhere.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace {

using tov::text::kCp437;

struct Font {
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, int> byCodePoint;
};

// Reads four bytes, lowest first; the caller makes sure that at + 3 lies within d. The top byte is
// made unsigned before the shift, as its high bit would not fit in an int.
std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t(d[at + 3]) << 24);
}

bool load(const char* path, Font& font) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), {});
  if (d.size() < 4) return false;
  std::size_t count = 0, bytesPer = 0, table = 0;
  bool psf2 = false;
  // PSF 1 has a four-byte header, then one byte per glyph row. With 256 glyphs of 14 rows the
  // Unicode table starts at 4 + 256 * 14 = 3588.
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
    // Eight pixels wide means one byte per row, the layout main writes out.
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
  // The table lists characters glyph by glyph; the end mark FFFF or FF moves g to the next glyph.
  // The sequence mark FFFE or FE is skipped and the characters after it are entered like the
  // others. emplace keeps the first glyph given for a character.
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
      // The lead byte gives its low bits and each following byte six more: E2 96 BA becomes 2,
      // then 0x96, then 0x25BA.
      char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (int k = 1; k < len && i + k < d.size(); ++k) cp = (cp << 6) | (d[i + k] & 0x3F);
      font.byCodePoint.emplace(cp, int(g));
      i += len;
    }
  }
  return font.height == 14;
}

const std::map<char32_t, char32_t> kAlternatives = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

// The alternative is sought in the same font, so one in the primary font goes before an exact
// match in the fallback. The pointer refers into f and is null when there is no glyph.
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
    // These three codes stay blank and do not count as missing.
    if (c != 0 && c != 32 && c != 255) {
      g = find(primary, kCp437[c]);
      if (!g) g = find(fallback, kCp437[c]);
      if (!g) ++missing;
    }
    std::fprintf(out, "  {");
    // A null g gives fourteen zero rows. Otherwise r may run to 13 because load accepts no height
    // but 14.
    for (int r = 0; r < 14; ++r) std::fprintf(out, "%s0x%02x", r ? "," : "", g ? (*g)[r] : 0);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n}  // namespace tov::device\n");
  std::fclose(out);
  // Missing glyphs give a warning and not a failure; their rows are written as zeros.
  if (missing) std::fprintf(stderr, "fontgen: %d characters have no glyph\n", missing);
  return 0;
}
