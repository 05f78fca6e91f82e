#include "games/super_fast.h"

#include "figures/figures.h"
#include "games/events.h"
#include "games/problem.h"
#include "games/sums.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kFlagFigure = 13;
constexpr int kFlagScale = 8;

// The flag of the latest point, and the score in its panel.
void plantFlag(GameContext& ctx) {
  const int score = ctx.game.gameScore;
  const FlagPlace at = flagPlace(score);
  // Copy 1 of a grid stands one design width right of and 100 below the grid's origin. A
  // flag of an eighth row would stand on the time bar and the sum.
  if ((score - 1) / kFlagsPerRow < kFlagRows)
    drawFigures(ctx.stage, 1, 1, 7, 7, kFlagFigure, kFlagScale, kFlagScale, at.x - 10 * kFlagScale,
                at.y - 100, 1, 0, -1, 1);
  auto& s = ctx.screen();
  s.setColor(15);
  s.moveCursor(6, 41);
  s.printFormatted("###", {double(score)});
}

}  // namespace

FlagPlace flagPlace(int score) {
  const int n = score - 1;
  return {80 * (n % kFlagsPerRow + 1), 400 + 80 * (n / kFlagsPerRow)};
}

RaceEnd superFastGame(GameContext& ctx) {
  GameState& gs = ctx.game;
  const auto ended = [&](RaceEnd end) {
    traceRaceEnd(ctx.dev, end == RaceEnd::stopped, gs.gameScore);
    return end;
  };
  for (;;) {
    generateProblem(ctx);
    // The draw lists are rebuilt only while both counters are 0; a race is one long series.
    gs.rightStreak = 1;
    gs.attemptNumber = 0;
    for (int attempt = 0; attempt < kRaceTries; ++attempt) {
      gs.attemptNumber = static_cast<std::int16_t>(attempt);
      const AnswerEntry entry = askProblem(ctx);
      // A stop and an entry cut off by the time are not judged: a blank answer to a sum
      // of 0 earns nothing.
      if (entry.end == AnswerEntry::End::stopped) return ended(RaceEnd::stopped);
      if (entry.end == AnswerEntry::End::timeOver) return ended(RaceEnd::timeOver);
      const bool right =
          entry.end == AnswerEntry::End::typed && entry.value == ctx.problem[slot::answer];
      if (right) {
        ++gs.gameScore;
        plantFlag(ctx);
      }
      traceRaceJudged(ctx.dev, gs.currentGame, entry.value,
                      entry.end == AnswerEntry::End::gaveUp, right, attempt, gs.gameScore);
      updateElapsed(ctx);
      if (gs.elapsedSeconds >= kRaceSeconds) return ended(RaceEnd::timeOver);
      if (right) break;
    }
  }
}

}  // namespace tov
