#include "app/program.h"

#include <cmath>

#include "app/events.h"
#include "play/choice_menu.h"
#include "play/runner.h"
#include "ui/toolkit.h"

namespace tov {

void runProgram(Context& ctx, const std::string& commandLine, std::optional<std::uint64_t> seed) {
  auto& s = ctx.screen();
  s.setGraphicsMode();
  setStandardWindow(ctx);
  ctx.dev.seedRandom(seed ? *seed
                          : static_cast<std::uint64_t>(ctx.dev.secondsSinceMidnight() * 1000.0));
  calibrateSpeed(ctx);
  std::string error;
  if (!loadSpeedFile(ctx, error)) {
    // Checked before the run starts; a directory that went away since gives no pause.
    ctx.animationSpeed = 0;
  }
  loadTeacherPassword(ctx, commandLine);
  traceStart(ctx.dev, ctx.calibrationCount, ctx.animationSpeed);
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
      // The teacher's part comes later; a right password returns to the start menu.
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
