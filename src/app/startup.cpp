#include <cmath>
#include <limits>

#include "app/events.h"
#include "app/program.h"
#include "data/speed_file.h"
#include "text/text.h"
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

void calibrateSpeed(Stage& stage) {
  const double t0 = stage.dev.secondsSinceMidnight();
  std::int64_t counter = -400;
  for (;;) {
    ++counter;
    stage.screen().drawLine(0, 0, 100, 1, static_cast<int>(std::floor(stage.dev.random() * 5)));
    if (secondsBetween(t0, stage.dev.secondsSinceMidnight()) >= 1) break;
  }
  stage.pace.calibrationCount = static_cast<std::int32_t>(
      std::min<std::int64_t>(counter, std::numeric_limits<std::int32_t>::max()));
}

bool loadSpeedFile(Stage& stage, const std::filesystem::path& dataDir, std::string& error) {
  const SpeedFileRead read = readSpeedFile(dataDir);
  // No speed confirmed yet, or a file the speed menu cannot have written: the calibration decides.
  stage.pace.animationSpeed =
      read.speed ? *read.speed : (stage.pace.calibrationCount < 100 ? 40 : 1000);
  if (read.damaged) traceSpeedFileDamaged(stage.dev);
  if (!read.ok) error = read.error;
  return read.ok;
}

std::string teacherPasswordFrom(const std::string& commandLine, const Settings& settings) {
  // Both come as UTF-8 and are typed as code page 437 keys: converted alike, or a letter such as
  // é in the setting could never be typed.
  auto fromText = [](const std::string& text) {
    std::string p = upperCase(text::utf8ToCp437(text).substr(0, 20));
    trimTrailingBlanks(p);
    return p;
  };
  std::string p = fromText(commandLine);
  // A password of nothing would open the teacher's part without a key: use the installed one.
  if (p.empty()) p = fromText(settings.defaultTeacherPassword);
  if (p.empty()) p = "4385QM";
  return p;
}

}  // namespace tov
