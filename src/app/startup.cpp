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

}  // namespace tov
