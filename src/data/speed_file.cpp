#include "data/speed_file.h"

#include <fstream>
#include <limits>
#include <system_error>

#include "text/text.h"

namespace tov {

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

SpeedFileRead readSpeedFile(const std::filesystem::path& dir) {
  SpeedFileRead read;
  const auto path = dir / kSpeedFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Opening the speed file creates it empty; the empty file stays until a speed is confirmed.
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) {
      read.ok = false;
      read.error = "cannot create " + path.string();
      return read;
    }
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size < 1) return read;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // An unreadable file reads as no number: no pause.
  if (!in || !std::getline(in, line)) line.clear();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  read.speed = speedValue(line);
  return read;
}

bool writeSpeedFile(const std::filesystem::path& dir, std::int32_t speed, std::string& error) {
  const auto path = dir / kSpeedFileName;
  auto temp = path;
  temp += ".new";
  // Written beside the old file and renamed over it, so a failure never leaves half a file.
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text::numberText(speed) << "\r\n";
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace tov
