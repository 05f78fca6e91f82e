#include "play/runner.h"

#include <cmath>

#include "data/context_files.h"
#include "games/catalogue.h"
#include "games/figures.h"
#include "games/playfield.h"
#include "games/problem.h"
#include "games/sums.h"
#include "play/banners.h"
#include "play/events.h"
#include "rewards/reward_scene.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

bool keyModeArrows(int game) { return game == 1 || game == 5 || game == 8 || game == 17; }

bool timeIsUp(const GameState& gs) { return gs.elapsedSeconds >= 300; }

// The "5 keer goed!" picture: drawn and captured once a run, placed from its buffer after that.
void fiveRightScreen(Context& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  s.clearScreen();
  const int palette[][2] = {{0, 24}, {3, 3}, {4, 4}, {11, 59}, {12, 60}, {15, 63}, {14, 62}};
  for (const auto& p : palette) s.setPalette(p[0], p[1]);
  if (!gs.seriesPictureReady) {
    for (int i = 3; i <= 4; ++i)
      drawFigures(ctx, 1, 1, i, 8 + i, 62 + i, 80, 80, -300, 700, 10, 0, 0, 1);
    s.capturePicture(180, 420, 740, 1056, ctx.pictures[3]);
    gs.seriesPictureReady = true;
  } else {
    s.placePicture(180, 420, ctx.pictures[3]);
  }
  s.setColor(15);
  textAt(ctx, 14, 55, "5 keer goed!");
  textAt(ctx, 16, 55, "en dan.....? ");
  pressAnyKey(ctx);
  int scene = 0;
  RewardScene(ctx, scene);
}

void problemCycle(Context& ctx) {
  GameState& gs = ctx.game;
  do {
    setUpProblem(ctx);
    gs.attemptNumber = 0;
    do {
      askProblem(ctx);
      updateElapsed(ctx);
      if (gs.lastKey != "S" && !timeIsUp(gs)) judgeAnswer(ctx);
    } while (gs.givenAnswer != ctx.problem[slot::answer] && gs.lastKey != "S" && !timeIsUp(gs));
  } while (gs.rightStreak < 5 && gs.wrongStreak < 5 && gs.lastKey != "S" && !timeIsUp(gs));
}

}  // namespace

void runGame(Context& ctx, int pupilNumber) {
  GameState& gs = ctx.game;
  const int game = gs.currentGame;
  clearInnerArea(ctx);
  ctx.dev.setKeyboardLocks(!keyModeArrows(game));
  gs.gameScore = 0;
  gs.givenAnswer = 0;
  gs.lastKey.clear();
  if (gs.currentLevel == 0) {
    gs.currentLevel = 1;
  } else {
    const int stored = gs.startLevels[game];
    gs.currentLevel = static_cast<std::int16_t>(stored == 0 ? 1 : stored);
  }
  gs.gameStartTime = static_cast<std::int32_t>(std::nearbyint(ctx.dev.secondsSinceMidnight()));
  gs.elapsedSeconds = 0;
  ctx.glyphCaptured.fill(false);
  traceGame(ctx.dev, game, gs.currentLevel);

  if (gameRoutine(game) != GameRoutine::basicSums) {
    // The games with routines of their own come later: their playfield only.
    gs.rightStreak = gs.wrongStreak = 0;
    drawPlayfield(ctx);
    ctx.dev.delaySeconds(1);
    return;
  }

  for (;;) {
    gs.rightStreak = 0;
    gs.wrongStreak = 0;
    drawPlayfield(ctx);
    problemCycle(ctx);
    if (gs.wrongStreak == 5) {
      if (gs.currentLevel > 1) {
        traceLevel(ctx.dev, game, gs.currentLevel, gs.currentLevel - 1);
        --gs.currentLevel;
      }
    } else if (timeIsUp(gs)) {
      ctx.dev.delaySeconds(1);
    }
    if (gs.rightStreak >= 5) {
      if (gs.currentLevel < 8) {
        traceLevel(ctx.dev, game, gs.currentLevel, gs.currentLevel + 1);
        ++gs.currentLevel;
      }
      fiveRightScreen(ctx);
    }
    if (timeIsUp(gs) || gs.lastKey == "S") break;
  }
  ctx.problem.clearSlots();
  if (gs.lastKey == "S") {
    showBanner(ctx, 11);
  } else {
    if (pupilNumber != 0 && pupilNumber != kNoPupil) {
      std::string date = ctx.dev.systemDate();
      const DataStatus status =
          writeResult(ctx, pupilNumber, game, gs.gameScore, gs.currentLevel, date);
      traceResult(ctx.dev, pupilNumber, game, gs.gameScore, gs.currentLevel, status.ok());
      if (!status.ok()) {
        ctx.screen().setColor(12);
        textAt(ctx, 23, 10, status.notice());
        ctx.dev.delaySeconds(3);
      }
    }
    showBanner(ctx, 10);
  }
  gs.startLevels[game] = gs.currentLevel;
}

}  // namespace tov
