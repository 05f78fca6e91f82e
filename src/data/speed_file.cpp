#include "data/speed_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "device/text.h"

namespace tov {

namespace {

// The speed menu writes at most " 9999" and CR LF; a first line longer than this is not its.
constexpr std::size_t kLongestLine = 32;

}  // namespace

std::int32_t speedValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    v = std::min<std::int64_t>(v * 10 + (text[i++] - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(negative ? -v : v);
}

StoredSpeed readSpeedFile(const DataDirectory& where) {
  StoredSpeed result;
  RawRecordFile file;
  if (auto s = file.open(where, kSpeedFileName, 128); !s.ok()) {
    std::error_code ec;
    // Something stands there that is no speed file (a FIFO, a device, a folder).
    result.state = std::filesystem::exists(where.dir / kSpeedFileName, ec) ? StoredSpeed::State::damaged
                                                                             : StoredSpeed::State::unset;
    result.status = s;
    return result;
  }
  if (file.length() < 1) return result;
  std::array<std::uint8_t, kLongestLine + 1> bytes{};
  const std::size_t got = file.readBytes(0, bytes);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), got);
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos && got > kLongestLine) {
    result.state = StoredSpeed::State::damaged;
    return result;
  }
  const std::int32_t value = speedValue(text.substr(0, end));
  if (value < 0 || value > kSlowestAnimationSpeed) {
    result.state = StoredSpeed::State::damaged;
    return result;
  }
  result.state = StoredSpeed::State::stored;
  result.value = value;
  return result;
}

DataStatus writeSpeedFile(const DataDirectory& where, std::int32_t speed) {
  RawRecordFile file;
  if (auto s = file.open(where, kSpeedFileName, 128); !s.ok()) return s;
  const std::string line = device::numberText(speed) + "\r\n";
  ReplacementFile replacement;
  if (auto s = replacement.create(file); !s.ok()) return s;
  if (auto s = replacement.append(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
      !s.ok())
    return s;
  file.close();
  return replacement.commit();
}

}  // namespace tov
