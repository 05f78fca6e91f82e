#include "app/program.h"

#include <algorithm>
#include <cmath>

#include "data/context_files.h"
#include "data/data_lock.h"
#include "play/choice_menu.h"
#include "play/runner.h"
#include "ui/toolkit.h"

namespace tov {

void showDataLockNotice(Context& ctx, const DataLock& lock) {
  clearInnerArea(ctx);
  const std::string text = lock.notice();
  ctx.screen().setColor(12);
  textAt(ctx, 12, std::max(1, 41 - static_cast<int>(text.size()) / 2), text);
  ctx.screen().setColor(14);
  textAt(ctx, 23, 33, "DRUK EEN TOETS");
  ctx.dev.trace("dataLockNotice");
  // Until a key or a few seconds have passed; the key is not taken for the start menu.
  ctx.dev.discardKeys();
  const double start = ctx.dev.secondsSinceMidnight();
  for (;;) {
    if (ctx.dev.keyWaiting()) break;
    double passed = ctx.dev.secondsSinceMidnight() - start;
    if (passed < 0) passed += 86400;  // across midnight
    if (passed > 6) break;
  }
  ctx.dev.discardKeys();
}

void runProgram(Context& ctx, const std::string& commandLine, std::optional<std::uint64_t> seed) {
  auto& s = ctx.screen();
  s.setGraphicsMode();
  setStandardWindow(ctx);
  ctx.dev.seedRandom(seed ? *seed
                          : static_cast<std::uint64_t>(ctx.dev.secondsSinceMidnight() * 1000.0));
  calibrateSpeed(ctx);
  // A directory that went away since it was checked leaves the speed to the calibration.
  std::string error;
  (void)loadSpeedFile(ctx, error);
  loadTeacherPassword(ctx, commandLine);
  ctx.dev.trace("start", "\"calibrationCount\":" + std::to_string(ctx.calibrationCount) +
                             ",\"animationSpeed\":" + std::to_string(ctx.animationSpeed));
  resetScreen(ctx, 15, 7);
  drawBackdrop(ctx, 1);
  ctx.startChoice.clear();
  startMenu(ctx, 1);
  while (ctx.startChoice != "S") {
    if (ctx.startChoice == "A") {
      // Free play: every game for six hours, nothing stored.
      drawBackdrop(ctx, 1);
      gameChoiceMenu(ctx, "", "20", kNoPupil);
    } else if (ctx.startChoice == "B") {
      drawBackdrop(ctx, 2);
      if (!askTeacherPassword(ctx)) wrongPasswordScreen(ctx);
      // The teacher's part and the turn cycles it starts write the data files: one program at a
      // time. Another one at work sends this one back to the start menu; free play stays open.
      const DataLock lock = DataLock::acquire(dataDirectory(ctx));
      ctx.dev.trace("dataLock", std::string("\"held\":") + (lock.held() ? "true" : "false"));
      if (!lock.held()) {
        showDataLockNotice(ctx, lock);
      } else {
        // The teacher's part comes later and runs here, inside the lock's lifetime; for now a
        // right password returns to the start menu.
      }
      ctx.startChoice = "5";
    } else if (ctx.startChoice == "5") {
      startMenu(ctx, 2);
    } else {
      ctx.startChoice = "5";
    }
  }
  exitScreen(ctx);
}

}  // namespace tov
