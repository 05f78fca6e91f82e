#include "games/flash_split.h"

#include <string>
#include <utility>

#include "figures/figures.h"
#include "games/events.h"
#include "games/messages.h"
#include "games/problem.h"
#include "games/sums.h"
#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kTries = 3;

// The two sides of the landscape: where a part is flashed and typed.
struct Side {
  int entryX;     // pixels
  int attribute;  // the bush's fill, which turns grey while its mice show
  int figure;     // a mouse facing away from the middle
  int offset;     // window units from the left side
  int noticeColumn;
};
constexpr Side kLeft{60, 2, 19, 0, 2};
constexpr Side kRight{400, 1, 20, 650, 44};

// Where the mice stand: the area inside the bush.
constexpr int kAreaX1 = 70, kAreaY1 = 660, kAreaX2 = 475, kAreaY2 = 986;

enum class PartEnd { answered, stopped, timeUp };

struct Split {
  int part = 1;         // 1 or 2
  bool missed = false;  // any wrong try in the problem
};

// Shows count mice in the bush for the given seconds. They are drawn invisible (in the bush's
// colour), shown all at once by the palette, hidden again and wiped out.
void flashPart(GameContext& ctx, const Side& side, int count, int seconds, int part) {
  auto& s = ctx.screen();
  s.setPalette(5, 2);
  s.setPalette(15, 2);
  if (count > 0) {
    // Rows of five, so that fives and tens can be seen at a glance.
    drawFigures(ctx.stage, 1, count, 5, 5, side.figure, 8, 8, side.offset - 10, 580, 5, 0, -1, 1);
  }
  s.setPalette(5, 8);
  s.setPalette(15, 63);
  s.setPalette(side.attribute, 7);
  traceFlash(ctx.dev, part, count, seconds);
  ctx.dev.delaySeconds(seconds);
  s.setPalette(5, 2);
  s.setPalette(side.attribute, 2);
  filledBox(s, kAreaX1 + side.offset, kAreaY1, kAreaX2 + side.offset, kAreaY2, side.attribute);
}

void traceTry(GameContext& ctx, const Split& split, int given, bool right, int attempt) {
  const GameState& gs = ctx.game;
  traceSplitJudged(ctx.dev, gs.currentGame, split.part, given, right, attempt, split.missed,
                   gs.rightStreak, gs.wrongStreak, gs.gameScore);
}

// The problem counts once, when its second part is settled: right only without a miss.
void scoreSplit(GameState& gs, bool missed) {
  if (!missed) {
    ++gs.rightStreak;
    gs.wrongStreak = 0;
    ++gs.gameScore;
  } else {
    ++gs.wrongStreak;
    gs.rightStreak = 0;
  }
}

void clearBottomStrip(device::Screen& s) { filledBox(s, 0, 1100, 1320, 1260, 7); }

// Asks the part in the answer slot on one side: the first part is flashed before its first
// try, the second only after a wrong one. After the third wrong try the part is shown.
PartEnd askPart(GameContext& ctx, const Side& side, Split& split) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  const int part = ctx.problem[slot::answer];
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (split.part == 1 || attempt > 0)
      flashPart(ctx, side, part, kFlashSeconds + attempt, split.part);
    const int stripX = 400 * (side.entryX / 400);
    filledBox(s, stripX, 1100, stripX + 900, 1260, 0);
    gs.lastKey.clear();
    const AnswerEntry entry = enterAnswer(ctx, side.entryX, 308, 5, 14, 8, 7);
    updateElapsed(ctx);
    if (entry.end == AnswerEntry::End::stopped) return PartEnd::stopped;
    if (gs.elapsedSeconds >= kGameSeconds) return PartEnd::timeUp;
    const bool right = entry.end == AnswerEntry::End::typed && entry.value == part;
    const bool settled = right || attempt == kTries - 1;
    if (!right) split.missed = true;
    if (split.part == 2 && settled) scoreSplit(gs, split.missed);
    if (right) {
      if (split.part == 2) {
        s.setColor(14);
        printPraise(ctx, 23, 37);
      }
      traceTry(ctx, split, entry.value, right, attempt);
      if (split.part == 2) ctx.dev.delaySeconds(2);
      return PartEnd::answered;
    }
    if (!settled) {
      traceTry(ctx, split, entry.value, right, attempt);
      ctx.dev.delaySeconds(1);
      continue;
    }
    s.setColor(15);
    textAt(s, 23, side.noticeColumn, "Het moet zijn");
    drawNumber(ctx, 1, part, 0, 5, side.entryX, 308, 12, 4, 7);
    traceTry(ctx, split, entry.value, right, attempt);
    ctx.dev.delaySeconds(2);
    textAt(s, 23, side.noticeColumn, text::spaces(13));
    if (split.part == 2) {
      filledBox(s, 570, 550, 690, 645, 0);
      clearBottomStrip(s);
    }
  }
  return PartEnd::answered;
}

SeriesEnd seriesEnd(PartEnd end) {
  return end == PartEnd::stopped ? SeriesEnd::stopped : SeriesEnd::timeUp;
}

}  // namespace

SeriesEnd flashSplitGame(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  ProblemState& pr = ctx.problem;
  for (;;) {
    generateProblem(ctx);
    clearBottomStrip(s);
    s.setColor(14);
    textAt(s, 10, 37, "SAMEN");
    filledBox(s, 570, 550, 690, 645, 0);
    drawNumber(ctx, 1, pr[slot::operand1], 0, 5, 220, 150, 14, 8, 7);
    traceProblemShown(ctx.dev, pr);
    ctx.dev.delaySeconds(1);

    Split split;
    const bool leftFirst = pr[slot::variant] == 1;
    PartEnd end = askPart(ctx, leftFirst ? kLeft : kRight, split);
    if (end != PartEnd::answered) return seriesEnd(end);
    // The other part, on the other side: the whole minus what was just typed.
    std::swap(pr[slot::answer], pr[slot::operand2]);
    split.part = 2;
    end = askPart(ctx, leftFirst ? kRight : kLeft, split);
    if (end != PartEnd::answered) return seriesEnd(end);
    if (gs.rightStreak >= 5) return SeriesEnd::fiveRight;
    if (gs.wrongStreak >= 5) return SeriesEnd::fiveWrong;
  }
}

}  // namespace tov
