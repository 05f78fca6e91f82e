#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include "app/pauses.h"
#include "app/program.h"
#include "device/text.h"
#include "ui/textops.h"

namespace tov {

namespace {

// Seconds between two clock readings; a reading past midnight is taken as the next day.
double secondsBetween(double from, double to) {
  double d = to - from;
  if (d < 0) d += 86400.0;
  return d;
}

}  // namespace

void calibrateSpeed(Context& ctx) {
  const double t0 = ctx.dev.secondsSinceMidnight();
  std::int64_t counter = -400;
  for (;;) {
    ++counter;
    ctx.screen().drawLine(0, 0, 100, 1, static_cast<int>(std::floor(ctx.dev.random() * 5)));
    if (secondsBetween(t0, ctx.dev.secondsSinceMidnight()) >= 1) break;
  }
  ctx.calibrationCount =
      static_cast<std::int32_t>(std::min<std::int64_t>(counter, std::numeric_limits<std::int32_t>::max()));
}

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

bool loadSpeedFile(Context& ctx, std::string& error) {
  const auto path = ctx.settings.dataDir / "tovtempo.dat";
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (!exists) {
    // Opening the speed file creates it empty; the empty file stays until a speed is confirmed.
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) {
      error = "cannot create " + path.string();
      return false;
    }
  }
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!ec && size < 1) {
    // No speed confirmed yet: the calibration decides.
    ctx.animationSpeed = ctx.calibrationCount < 100 ? 40 : 1000;
    return true;
  }
  // An unreadable file reads as no number: no pause.
  if (!in || !std::getline(in, line)) line.clear();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ctx.animationSpeed = speedValue(line);
  return true;
}

void loadTeacherPassword(Context& ctx, const std::string& commandLine) {
  std::string p = upperCase(device::utf8ToCp437(commandLine).substr(0, 20));
  trimTrailingBlanks(p);
  // A password of nothing would open the teacher's part without a key: use the installed one.
  if (p.empty()) p = upperCase(ctx.settings.defaultTeacherPassword.substr(0, 20));
  trimTrailingBlanks(p);
  if (p.empty()) p = "4385QM";
  ctx.teacherPassword = p;
}

}  // namespace tov
