/*
 * Turns numbers into text, breaks long paths into rows and converts between code page 437 and
 * UTF-8, keeping no state between calls. Both conversions pass through a Unicode character: one
 * way looks each byte up in kCp437 and encodes the result, the other decodes a character and
 * searches the same table backwards.
 */
#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "text/cp437.h"

namespace tov::text {

namespace {

// Writes one to three bytes, which is enough up to U+FFFF. U+00E9, for example, takes the middle
// branch and becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Rounds half away from zero, as number pictures do.
long long roundAway(double v) { return static_cast<long long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

}  // namespace

// A negative count gives an empty text; converted to a string size it would be enormous.
std::string spaces(int count) { return std::string(count > 0 ? count : 0, ' '); }

std::string repeatChar(int count, char ch) { return std::string(count > 0 ? count : 0, ch); }

std::string numberText(double value) {
  std::string digits;
  // Whole numbers below 1e15 keep all their digits; other values get at most seven significant
  // ones. The sign is added last, so 0.5 goes from "0.5" to ".5" to " .5".
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    digits = std::to_string(static_cast<long long>(std::fabs(value)));
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", std::fabs(value));
    digits = buf;
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  }
  return (value < 0 ? "-" : " ") + digits;
}

std::string formatPicture(std::string_view picture, std::initializer_list<double> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '_') {
      // A "_" that ends the picture has nothing to make literal and prints nothing.
      if (i + 1 < picture.size()) out += picture[i + 1];
      i += 2;
    } else if (c == '#') {
      std::size_t width = 0;
      while (i < picture.size() && picture[i] == '#') {
        ++width;
        ++i;
      }
      if (next == values.end()) break;
      // A minus sign takes up width too: in "##", 5 gives " 5", but -12 gives "%-12".
      const std::string text = std::to_string(roundAway(*next++));
      if (text.size() > width)
        out += "%" + text;
      else
        out += std::string(width - text.size(), ' ') + text;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Byte 0 shows as a blank, so it comes back from UTF-8 as a blank, not as 0.
char32_t cp437ToUnicode(std::uint8_t byte) { return byte == 0 ? U' ' : kCp437[byte]; }

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// The caller must keep i below the size of the text, as the first byte is read unchecked.
char32_t nextUtf8(std::string_view utf8, std::size_t& i) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto b = static_cast<unsigned char>(utf8[i++]);
  if (b < 0x80) return b;
  const int extra = b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
  if (extra < 0) return kReplacement;
  // The mask keeps the lead byte's own bits: 1F, 0F or 07 for one, two or three further bytes. C3
  // A9 starts as 3 and ends as E9.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that does not fit is left unread, so the next call starts on it and a broken
    // character does not swallow its neighbour.
    if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
  }
  return cp;
}

int cp437Byte(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  // The control range has glyphs too (arrows, faces), so they read back as their bytes.
  for (int k = 1; k < 256; ++k)
    if (kCp437[k] == ch) return k;
  return -1;
}

std::string utf8ToCp437(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const int byte = cp437Byte(nextUtf8(s, i));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::vector<std::string> pathLines(const std::string& path, std::size_t width, std::size_t maxRows) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < path.size()) {
    // width must be at least 1, or from would never advance.
    std::size_t count = std::min(width, path.size() - from);
    if (from + count < path.size()) {
      const std::size_t slash = path.rfind('/', from + count - 1);
      // A slash counts only past the middle of the row, so rows do not become very short. With
      // width 12, "/home/user/documents" gives "/home/user/" and "documents"; without such a slash
      // the row is cut at full width.
      if (slash != std::string::npos && slash > from + width / 2) count = slash + 1 - from;
    }
    lines.push_back(path.substr(from, count));
    from += count;
  }
  if (lines.size() > maxRows && maxRows > 0) {
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(maxRows));
    // The dots replace the first three characters, so a full row does not grow beyond width.
    lines.front() = "..." + lines.front().substr(std::min<std::size_t>(3, lines.front().size()));
  }
  return lines;
}

}  // namespace tov::text
