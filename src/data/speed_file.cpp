#include "data/speed_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>

#include "data/record_file.h"
#include "text/text.h"

namespace tov {

namespace {

// The speed menu writes at most " 9999" and CR LF; a first line longer than this is not its.
constexpr std::size_t kLongestLine = 32;

}  // namespace

// Parsing stops at the first character that is no digit, so "-5x" gives -5.
std::int32_t speedValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Held at the limit after each digit, so even a very long row of digits cannot overflow the
    // 64-bit value.
    v = std::min<std::int64_t>(v * 10 + (text[i++] - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(negative ? -v : v);
}

SpeedFileRead readSpeedFile(const std::filesystem::path& dir) {
  SpeedFileRead read;
  RawRecordFile file;
  // Opened as a record file of 128 bytes: a missing file is created empty.
  if (auto s = file.open(DataDirectory{dir, {}}, kSpeedFileName, 128); !s.ok()) {
    std::error_code ec;
    read.ok = false;
    read.error = "cannot use " + (dir / kSpeedFileName).string() + ": " + s.detail;
    // Something stands there that is no speed file; or nothing, and it cannot be created.
    read.damaged = std::filesystem::exists(dir / kSpeedFileName, ec);
    return read;
  }
  if (file.length() < 1) return read;
  // One byte more than the longest line, so that a line of exactly 32 characters can be told from
  // a longer one.
  std::array<std::uint8_t, kLongestLine + 1> bytes{};
  const std::size_t got = file.readBytes(0, bytes);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), got);
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos && got > kLongestLine) {
    read.damaged = true;
    return read;
  }
  const std::int32_t value = speedValue(text.substr(0, end));
  // An overlong number was held at 2147483647 and so fails here too.
  if (value < 0 || value > kSlowestAnimationSpeed) {
    read.damaged = true;
    return read;
  }
  read.speed = value;
  return read;
}

bool writeSpeedFile(const DataDirectory& where, std::int32_t speed, std::string& error) {
  auto fail = [&](const DataStatus& s) {
    error = "cannot write " + (where.dir / kSpeedFileName).string() + ": " + s.detail;
    return false;
  };
  RawRecordFile file;
  if (auto s = file.open(where, kSpeedFileName, 128); !s.ok()) return fail(s);
  const std::string line = text::numberText(speed) + "\r\n";
  ReplacementFile replacement;
  if (auto s = replacement.create(file); !s.ok()) return fail(s);
  if (auto s = replacement.append(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
      !s.ok())
    return fail(s);
  file.close();
  if (auto s = replacement.commit(); !s.ok()) return fail(s);
  return true;
}

}  // namespace tov
