#include "app/program.h"

#include <cmath>

#include "app/events.h"
#include "play/choice_menu.h"
#include "play/runner.h"
#include "teacher/main_menu.h"
#include "ui/toolkit.h"

namespace tov {

void runProgram(Context& ctx, const std::string& commandLine, std::optional<std::uint64_t> seed) {
  auto& s = ctx.screen();
  s.setGraphicsMode();
  setStandardWindow(s);
  ctx.dev.seedRandom(seed ? *seed
                          : static_cast<std::uint64_t>(ctx.dev.secondsSinceMidnight() * 1000.0));
  calibrateSpeed(ctx.stage);
  std::string error;
  if (!loadSpeedFile(ctx.stage, ctx.data.where.dir, error)) {
    // Checked before the run starts; a directory that went away since gives no pause.
    ctx.stage.pace.animationSpeed = 0;
  }
  ctx.teacherPassword = teacherPasswordFrom(commandLine, ctx.settings);
  traceStart(ctx.dev, ctx.stage.pace.calibrationCount, ctx.stage.pace.animationSpeed);
  resetScreen(s, 15, 7);
  drawBackdrop(ctx.dev, 1);
  ctx.startChoice = startMenu(ctx.stage, 1);
  while (ctx.startChoice != "S") {
    if (ctx.startChoice == "A") {
      // Free play: every game for six hours, nothing stored.
      drawBackdrop(ctx.dev, 1);
      gameChoiceMenu(ctx.play, ctx.data, "", "20", kNoPupil);
    } else if (ctx.startChoice == "B") {
      drawBackdrop(ctx.dev, 2);
      if (!askTeacherPassword(ctx.stage, ctx.teacherPassword)) wrongPasswordScreen(ctx.stage);
      // The teacher's part works on the data files from here until it returns.
      if (teacherMainMenu(ctx.play, ctx.data, ReportSettings{ctx.settings.schoolName}) ==
          TeacherExit::endProgram) {
        ctx.startChoice = "S";
        continue;
      }
    } else if (ctx.startChoice == "5") {
      ctx.startChoice = startMenu(ctx.stage, 2);
      continue;
    }
    ctx.startChoice = "5";
  }
  exitScreen(ctx.play);
}

}  // namespace tov
