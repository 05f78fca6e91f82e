#include <cmath>
#include <limits>

#include "app/pauses.h"
#include "app/program.h"
#include "data/context_files.h"
#include "data/speed_file.h"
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

bool loadSpeedFile(Context& ctx, std::string& error) {
  const StoredSpeed stored = readSpeedFile(dataDirectory(ctx));
  // No speed confirmed yet, or a file the speed menu cannot have written: the calibration decides.
  ctx.animationSpeed = stored.state == StoredSpeed::State::stored ? stored.value
                       : ctx.calibrationCount < 100                ? 40
                                                                   : 1000;
  static constexpr const char* kStates[] = {"unset", "stored", "damaged"};
  ctx.dev.trace("speedFile", std::string("\"state\":\"") + kStates[static_cast<int>(stored.state)] + "\"");
  if (!stored.status.ok()) {
    error = "cannot use " + (ctx.settings.dataDir / kSpeedFileName).string() + ": " + stored.status.detail;
    return false;
  }
  return true;
}

void loadTeacherPassword(Context& ctx, const std::string& commandLine) {
  // Both come as UTF-8 and are typed as code page 437 keys: converted alike, or a letter such as
  // é in the setting could never be typed.
  auto fromText = [](const std::string& text) {
    std::string p = upperCase(device::utf8ToCp437(text).substr(0, 20));
    trimTrailingBlanks(p);
    return p;
  };
  std::string p = fromText(commandLine);
  // A password of nothing would open the teacher's part without a key: use the installed one.
  if (p.empty()) p = fromText(ctx.settings.defaultTeacherPassword);
  if (p.empty()) p = "4385QM";
  ctx.teacherPassword = p;
}

}  // namespace tov
