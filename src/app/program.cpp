#include "app/program.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/events.h"
#include "data/data_lock.h"
#include "play/choice_menu.h"
#include "play/runner.h"
#include "teacher/main_menu.h"
#include "ui/toolkit.h"

namespace tov {

void showDataLockNotice(device::Device& dev, const DataLock& lock) {
  auto& s = dev.screen();
  clearInnerArea(s);
  const std::string text = lock.notice();
  s.setColor(12);
  textAt(s, 12, std::max(1, 41 - static_cast<int>(text.size()) / 2), text);
  s.setColor(14);
  textAt(s, 23, 33, "DRUK EEN TOETS");
  traceDataLock(dev, lock.state() == DataLock::State::inUse ? "inUse" : "failed");
  // Until a key or a few seconds have passed; the key is not taken for the start menu.
  dev.discardKeys();
  const double start = dev.secondsSinceMidnight();
  for (;;) {
    if (dev.keyWaiting()) break;
    double passed = dev.secondsSinceMidnight() - start;
    if (passed < 0) passed += 86400;  // across midnight
    if (passed > 6) break;
  }
  dev.discardKeys();
}

void runProgram(Context& ctx, Secret commandLine, std::optional<std::uint64_t> seed,
                std::ostream& messages) {
  // Made first, so that the texts it is made of are wiped before anything else happens.
  ctx.teacherPassword =
      teacherPasswordFrom(commandLine.view(), ctx.settings.password.view(), ctx.settings.passwordSource);
  commandLine.wipe();
  ctx.settings.password.wipe();
  if (!ctx.teacherPassword.usable()) messages << "tovertal: " << ctx.teacherPassword.problem() << "\n";
  auto& s = ctx.screen();
  s.setGraphicsMode();
  setStandardWindow(s);
  ctx.dev.seedRandom(seed ? *seed
                          : static_cast<std::uint64_t>(ctx.dev.secondsSinceMidnight() * 1000.0));
  calibrateSpeed(ctx.stage);
  // A directory that went away since it was checked leaves the speed to the calibration.
  std::string error;
  (void)loadSpeedFile(ctx.stage, ctx.data.where.dir, error);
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
      if (!ctx.teacherPassword.usable()) {
        // Never the factory setting in its place: the teacher's part stays closed until the
        // installed password is mended.
        showUnusablePassword(ctx.stage);
        ctx.startChoice = "5";
        continue;
      }
      if (!askTeacherPassword(ctx.stage, ctx.teacherPassword)) wrongPasswordScreen(ctx.stage);
      // The teacher's part and the turn cycles it starts work on the data files from here until
      // it returns, one program at a time. Another one at work sends this one back to the start
      // menu; free play stays open.
      DataLock lock = DataLock::acquire(ctx.data.where, ctx.dev.wallClock());
      if (!lock.held()) {
        showDataLockNotice(ctx.dev, lock);
      } else {
        if (lock.takenOver()) {
          std::cerr << "tovertal: " << lock.takeOverMessage() << "\n";
          traceDataLock(ctx.dev, "takenOver", lock.takeOverMessage());
        }
        bool lost = false;
        const device::Heartbeat heartbeat(ctx.dev, DataLock::kRenewSeconds, [&](double now) {
          if (lock.renew(now) || lost) return;
          // Another program decided this one had gone (a computer that slept for minutes):
          // said once; the record stays the other's.
          lost = true;
          std::cerr << "tovertal: another program took over the data lock of "
                    << ctx.data.where.dir.string() << "\n";
          traceDataLock(ctx.dev, "lost");
        });
        if (teacherMainMenu(ctx.play, ctx.data, ReportSettings{ctx.settings.schoolName}) ==
            TeacherExit::endProgram) {
          ctx.startChoice = "S";
          continue;
        }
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
