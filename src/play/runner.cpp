#include "play/runner.h"

#include <cmath>

#include "data/date_code.h"
#include "figures/figures.h"
#include "games/block_building.h"
#include "games/catalogue.h"
#include "games/clock.h"
#include "games/estimation.h"
#include "games/field_sliding.h"
#include "games/flash_split.h"
#include "games/line_sliding.h"
#include "games/monkey.h"
#include "games/outcome.h"
#include "games/playfield.h"
#include "games/super_fast.h"
#include "games/sums.h"
#include "play/banners.h"
#include "play/events.h"
#include "rewards/reward_scene.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

inline constexpr int kSeriesLength = 5;
inline constexpr int kTopLevel = 8;

bool timeIsUp(const GameState& gs) { return gs.elapsedSeconds >= kGameSeconds; }

// The "5 keer goed!" picture: drawn and captured once a run, placed from its buffer after that.
void fiveRightScreen(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  s.clearScreen();
  const int palette[][2] = {{0, 24}, {3, 3}, {4, 4}, {11, 59}, {12, 60}, {15, 63}, {14, 62}};
  for (const auto& p : palette) s.setPalette(p[0], p[1]);
  if (!gs.seriesPictureReady) {
    for (int i = 3; i <= 4; ++i)
      drawFigures(ctx.stage, 1, 1, i, 8 + i, 62 + i, 80, 80, -300, 700, 10, 0, 0, 1);
    s.capturePicture(180, 420, 740, 1056, ctx.stage.pictures[3]);
    gs.seriesPictureReady = true;
  } else {
    s.placePicture(180, 420, ctx.stage.pictures[3]);
  }
  s.setColor(15);
  textAt(s, 14, 55, "5 keer goed!");
  textAt(s, 16, 55, "en dan.....? ");
  pressAnyKey(ctx.dev);
  int scene = 0;
  RewardScene(ctx.stage, scene);
}

// Problem by problem until five right or five wrong in a row, a stop or the end of the time.
SeriesEnd problemCycle(GameContext& ctx) {
  GameState& gs = ctx.game;
  for (;;) {
    setUpProblem(ctx);
    gs.attemptNumber = 0;
    for (;;) {
      const AnswerEntry entry = askProblem(ctx);
      updateElapsed(ctx);
      // An answer typed after the time ran out is not judged.
      if (entry.end == AnswerEntry::End::stopped) return SeriesEnd::stopped;
      if (timeIsUp(gs)) return SeriesEnd::timeUp;
      if (judgeAnswer(ctx) != Verdict::tryAgain) break;
    }
    if (gs.rightStreak >= kSeriesLength) return SeriesEnd::fiveRight;
    if (gs.wrongStreak >= kSeriesLength) return SeriesEnd::fiveWrong;
  }
}

SeriesEnd playSeries(GameContext& ctx, GameRoutine routine) {
  switch (routine) {
    case GameRoutine::blockBuilding: return blockBuildingGame(ctx);
    case GameRoutine::fieldSliding: return fieldSlidingGame(ctx);
    case GameRoutine::lineSliding: return lineSlidingGame(ctx);
    case GameRoutine::flashSplitting: return flashSplitGame(ctx);
    case GameRoutine::clock: return clockGame(ctx);
    case GameRoutine::estimation: return estimationGame(ctx);
    case GameRoutine::monkey: return monkeyGame(ctx);
    default: return problemCycle(ctx);
  }
}

// The starting level: 1 for the first game of the run, else the game's entry of startLevels,
// where 0 (not played yet in this run) counts as 1.
void chooseStartLevel(GameState& gs) {
  if (gs.currentLevel == 0) {
    gs.currentLevel = 1;
  } else {
    const int stored = gs.startLevels[gs.currentGame];
    gs.currentLevel = static_cast<std::int16_t>(stored == 0 ? 1 : stored);
  }
}

void storeResult(GameContext& ctx, DataStore& data, int pupilNumber) {
  const GameState& gs = ctx.game;
  // The program's date: the one chosen in the date dialog when the teacher set one.
  std::string date = ctx.dev.systemDate();
  const DataStatus status =
      writeResult(data, pupilNumber, gs.currentGame, gs.gameScore, gs.currentLevel, date);
  traceResult(ctx.dev, pupilNumber, gs.currentGame, encodeDateCode(date), gs.gameScore, gs.currentLevel,
              status.ok());
  if (!status.ok()) {
    ctx.screen().setColor(12);
    textAt(ctx.screen(), 23, 10, status.notice());
    ctx.dev.delaySeconds(3);
  }
}

}  // namespace

void runGame(GameContext& ctx, DataStore& data, int pupilNumber) {
  GameState& gs = ctx.game;
  const int game = gs.currentGame;
  clearInnerArea(ctx.screen());
  ctx.dev.setKeyboardLocks(keyMode(game) == KeyMode::digits);
  gs.gameScore = 0;
  gs.givenAnswer = 0;
  gs.lastKey.clear();
  chooseStartLevel(gs);
  gs.gameStartTime = static_cast<std::int32_t>(std::nearbyint(ctx.dev.secondsSinceMidnight()));
  gs.elapsedSeconds = 0;
  ctx.glyphs.captured.fill(false);
  traceGame(ctx.dev, game, gs.currentLevel);

  const GameRoutine routine = gameRoutine(game);
  SeriesEnd end;
  do {
    gs.rightStreak = 0;
    gs.wrongStreak = 0;
    drawPlayfield(ctx);
    if (routine == GameRoutine::superFast) {
      // The race is the whole game: straight to its end, without the series handling.
      end = superFastGame(ctx) == RaceEnd::stopped ? SeriesEnd::stopped : SeriesEnd::timeUp;
      break;
    }
    end = playSeries(ctx, routine);
    if (end == SeriesEnd::fiveWrong) {
      if (gs.currentLevel > 1) {
        traceLevel(ctx.dev, game, gs.currentLevel, gs.currentLevel - 1);
        --gs.currentLevel;
      }
    } else if (timeIsUp(gs)) {
      ctx.dev.delaySeconds(1);
    }
    if (end == SeriesEnd::fiveRight) {
      if (gs.currentLevel < kTopLevel) {
        traceLevel(ctx.dev, game, gs.currentLevel, gs.currentLevel + 1);
        ++gs.currentLevel;
      }
      fiveRightScreen(ctx);
    }
  } while (end != SeriesEnd::stopped && !timeIsUp(gs));

  ctx.problem.clearSlots();
  if (end == SeriesEnd::stopped) {
    showBanner(ctx, 11);
  } else {
    if (pupilNumber != 0 && pupilNumber != kNoPupil) storeResult(ctx, data, pupilNumber);
    showBanner(ctx, 10);
    if (isRecordGame(game)) {
      // A race that ran its time ends with a cartoon.
      int scene = 0;
      RewardScene(ctx.stage, scene);
      drawBackdrop(ctx.dev, 1);
    }
  }
  gs.startLevels[game] = gs.currentLevel;
}

}  // namespace tov
