#include "games/monkey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "figures/figures.h"
#include "figures/pauses.h"
#include "games/arrow_keys.h"
#include "games/events.h"
#include "games/messages.h"
#include "games/problem.h"
#include "games/sums.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kSeriesLength = 5;
// The largest number a sum can hold; leading zeros do not count towards it. A number is typed
// in at most five digits all the same, so that "=" always ends it.
constexpr int kLargestNumber = 999;
constexpr std::size_t kMostDigits = 5;
constexpr int kSquares = 100;

// The sum line, in pixels at y = 308: the own square, the operator, the number, "=" and the
// result, each a run of large digits.
constexpr int kSumY = 308;
constexpr int kOwnX = 150, kOperatorX = 242, kNumberX = 300, kEqualsX = 375, kResultX = 430;
constexpr int kDigitStep = 30;  // one large digit of size 5

// The bottom of the monkey's bounces and the height its arc starts from, in window units.
constexpr int kBounceY = 1050, kArcY = 600, kJumpStep = 50;
// The monkey's face is wider than its square: its ears stand out into the gaps between the
// squares. Its moving picture takes them along.
constexpr int kEarRoom = 7, kMonkeyWidth = 89 + 2 * kEarRoom, kMonkeyHeight = 80;

// Stages of the sum entry as the trace gives them: 1 the operator, 2 + d after d digits, 10 done
// and 0 stopped.
constexpr int kOperatorStage = 1, kFirstDigitStage = 2, kDoneStage = 10, kStopped = 0;

int squareX(int n) { return 150 + 100 * ((n - 1) % 10); }
int squareY(int n) { return 100 + 100 * ((n - 1) / 10); }

// The sum area of row 23 from x on (window units), cleared to the background.
void clearSumFrom(device::Screen& s, int x) { filledBox(s, x, 1110, 1320, 1260, 0); }

void drawGlyphs(GameContext& ctx, int kind, int value, int x) {
  drawNumber(ctx, kind, value, 1, 5, x, kSumY, 11, 8, 0);
}

// "=" and the result stand after the number, which pushes them right when it has three digits.
int afterNumber(int x, std::size_t digits) {
  return x + kDigitStep * std::max(0, static_cast<int>(digits) - 2);
}

std::int16_t operatorOf(char key) {
  switch (key) {
    case '+': case '=': return symbol::plus;
    case '-': case '_': return symbol::minus;
    case 'X': case '*': return symbol::times;
    case ':': case ';': return symbol::dividedBy;
    default: return 0;
  }
}

// How the trace names a key.
std::string keyName(char key) {
  if (key == device::kBackspace) return "Backspace";
  if (key >= 32 && key < 127) return std::string(1, key);
  return "#" + std::to_string(static_cast<unsigned char>(key));
}

// ---------------------------------------------------------------- the jump

struct Point {
  int x, y;
};

void straight(std::vector<Point>& path, int x, int fromY, int toY) {
  const int step = toY >= fromY ? kJumpStep : -kJumpStep;
  for (int y = fromY; step > 0 ? y < toY : y > toY; y += step) path.push_back({x, y});
  path.push_back({x, toY});
}

// The upper half of a circle from one column to the other, in steps of about 50 units.
void arc(std::vector<Point>& path, int fromX, int toX) {
  const double d = std::abs(toX - fromX) / 2.0, cx = (fromX + toX) / 2.0;
  const double pi = std::numbers::pi;
  const double t0 = fromX < toX ? pi : 2 * pi, t1 = fromX < toX ? 2 * pi : pi;
  const int steps = std::max(1, static_cast<int>(std::ceil(pi * d / kJumpStep)));
  for (int i = 0; i <= steps; ++i) {
    const double t = t0 + (t1 - t0) * i / steps;
    path.push_back({static_cast<int>(std::lround(d * std::cos(t) + cx)),
                    static_cast<int>(std::lround(d * std::sin(t) + kArcY))});
  }
}

// Shows picture 1 at each point of a piece, the background coming back after it; at the end of
// the piece the monkey bounces with a tone.
void travel(GameContext& ctx, const std::vector<Point>& path, bool bounce) {
  auto& s = ctx.screen();
  auto& background = ctx.stage.pictures[2];
  for (std::size_t i = 0; i < path.size(); ++i) {
    const int x = path[i].x - kEarRoom, y = path[i].y;
    // A little larger than the monkey's picture, so that rounding to pixels leaves no trace.
    s.capturePicture(x, y, x + kMonkeyWidth + 3, y + kMonkeyHeight + 4, background);
    s.placePicture(x, y, ctx.stage.pictures[1]);
    // The monkey is on the screen for the whole pause of each step.
    machinePause(ctx.stage, 7);
    animationPause(ctx.stage);
    if (bounce && i + 1 == path.size()) ctx.dev.playTone(100, 1);
    s.placePicture(x, y, background);
  }
}

}  // namespace

// ---------------------------------------------------------------- the field

void drawSquare(GameContext& ctx, int square, SquareLook look) {
  constexpr int kNumber = 103, kFace = 27, kFaceOnTrail = 26;
  switch (look) {
    case SquareLook::normal: drawCells(ctx.stage, square, square, 1, 7, 8, 15, 0); break;
    case SquareLook::trail: drawCells(ctx.stage, square, square, 1, 4, 12, 8, 0); break;
    case SquareLook::own: drawCells(ctx.stage, square, square, 1, 4, 12, 8, kNumber); break;
    case SquareLook::monkey: drawCells(ctx.stage, square, square, 1, 0, 0, 0, kFace); break;
    case SquareLook::monkeyOnTrail:
      drawCells(ctx.stage, square, square, 1, 4, 12, 8, kFaceOnTrail);
      break;
  }
}

void drawMonkeyField(GameContext& ctx, int own, int monkey) {
  auto& s = ctx.screen();
  // The gaps too: the ears of a monkey that has gone stay there otherwise.
  filledBox(s, 140, 90, 1150, 1092, 0);
  s.drawLine(148, 590, 1146, 590, 12);
  filledBox(s, 644, 100, 646, 1088, 12);
  for (int n = 1; n <= kSquares; ++n) {
    const SquareLook look = n < own    ? SquareLook::trail
                            : n == own ? SquareLook::own
                                       : SquareLook::normal;
    drawSquare(ctx, n, look);
  }
  if (monkey >= 1 && monkey <= kSquares)
    drawSquare(ctx, monkey, monkey < own ? SquareLook::monkeyOnTrail : SquareLook::monkey);
}

// ---------------------------------------------------------------- the sum

ChosenSum chooseSum(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  const int own = ctx.problem[monkeyslot::own];
  s.setColor(14);
  textAt(s, 23, 5, "welke som maak je:");
  clearSumFrom(s, 400);
  drawGlyphs(ctx, 1, own, kOwnX);
  gs.lastKey.clear();
  traceSum(ctx.dev, own);
  const auto stop = [&](const std::string& digits) {
    gs.lastKey = "S";
    traceSumKey(ctx.dev, "S", kStopped, digits, 0);
    return ChosenSum{ChosenSum::End::stopped, 0};
  };
  // The game's five minutes run on while the child thinks; none means they are over.
  const auto nextKey = [&]() -> std::optional<char> {
    const std::optional<device::KeyCode> key = waitForKeyInTime(ctx);
    if (!key) return std::nullopt;
    return key->size() == 1 ? upperChar((*key)[0]) : '\0';
  };
  const ChosenSum timeUp{ChosenSum::End::timeUp, 0};
  for (;;) {
    // The operator.
    clearSumFrom(s, 610);
    std::string digits;
    std::int16_t op = 0;
    while (op == 0) {
      const std::optional<char> typed = nextKey();
      if (!typed) return timeUp;
      const char key = *typed;
      if (key == 'S') return stop(digits);
      op = operatorOf(key);
      if (op != 0)
        drawGlyphs(ctx, op, 0, kOperatorX);
      else
        showNotice(ctx, 16);
      traceSumKey(ctx.dev, keyName(key), op != 0 ? kFirstDigitStage : kOperatorStage, digits,
                  op != 0 ? 0 : 16);
    }
    // The number, up to "=".
    bool equals = false, backToOperator = false;
    while (!equals && !backToOperator) {
      const int stage = kFirstDigitStage + static_cast<int>(digits.size());
      clearSumFrom(s, 620 + 60 * stage);
      const std::optional<char> typed = nextKey();
      if (!typed) return timeUp;
      const char key = *typed;
      int notice = 0;
      if (key == 'S') return stop(digits);
      if (key == '=') {
        if (digits.empty()) {
          notice = 18;
        } else {
          drawGlyphs(ctx, symbol::equals, 0, afterNumber(kEqualsX, digits.size()));
          equals = true;
        }
      } else if (key == device::kBackspace) {
        if (digits.empty())
          backToOperator = true;
        else
          digits.pop_back();  // the loop clears its place
      } else if (key >= '0' && key <= '9') {
        if (digits.size() == kMostDigits || std::stoi(digits + key) > kLargestNumber) {
          notice = 4;
          digits.clear();
        } else {
          drawGlyphs(ctx, 1, key - '0', kNumberX + kDigitStep * static_cast<int>(digits.size()));
          digits += key;
        }
      } else {
        // What is expected here: a digit; a digit or "="; "="; from three digits on the box
        // stays empty.
        notice = 15 + std::min(stage, kFirstDigitStage + 3);
      }
      if (notice != 0) showNotice(ctx, notice);
      // "=" is traced with what it led to, below.
      if (!equals) {
        const int now = backToOperator ? kOperatorStage
                                       : kFirstDigitStage + static_cast<int>(digits.size());
        traceSumKey(ctx.dev, keyName(key), now, digits, notice);
      }
    }
    if (backToOperator) continue;
    // The result, when the field has it.
    const int n = std::stoi(digits);
    int r = 0, notice = 0;
    switch (op) {
      case symbol::plus: r = own + n; break;
      case symbol::minus: r = own - n; break;
      case symbol::times: r = n * own; break;
      default:
        if (n == 0)
          notice = 7;
        else if (own % n != 0 || n >= own)
          notice = 6;  // a remainder, or not by a smaller number
        else
          r = own / n;
        break;
    }
    if (notice == 0 && (r < 1 || r > kSquares)) notice = 5;
    if (notice != 0) {
      showNotice(ctx, notice, r);
      traceSumKey(ctx.dev, "=", kOperatorStage, digits, notice);
      continue;
    }
    gs.givenAnswer = static_cast<std::int16_t>(r);
    drawGlyphs(ctx, 1, r, afterNumber(kResultX, digits.size()));
    traceSumKey(ctx.dev, "=", kDoneStage, digits, 0);
    return {ChosenSum::End::reached, r};
  }
}

// ---------------------------------------------------------------- the jump and the game

void jumpMonkey(GameContext& ctx, int from, int to) {
  auto& s = ctx.screen();
  const int x1 = squareX(from), y1 = squareY(from), x2 = squareX(to), y2 = squareY(to);
  s.capturePicture(x1 - kEarRoom, y1, x1 - kEarRoom + kMonkeyWidth, y1 + kMonkeyHeight,
                   ctx.stage.pictures[1]);
  // The monkey left the square the child now stands on.
  drawMonkeyField(ctx, from, 0);
  std::vector<Point> down, over, up;
  straight(down, x1, y1, kBounceY);
  if (x2 != x1) {
    straight(over, x1, kBounceY, kArcY);
    arc(over, x1, x2);
    straight(over, x2, kArcY, kBounceY);
  }
  straight(up, x2, kBounceY, y2);
  travel(ctx, down, true);
  travel(ctx, over, true);
  travel(ctx, up, false);
  drawSquare(ctx, to, to < from ? SquareLook::monkeyOnTrail : SquareLook::monkey);
  traceJump(ctx.dev, from, to, static_cast<int>(down.size() + over.size() + up.size()));
}

SeriesEnd monkeyGame(GameContext& ctx) {
  GameState& gs = ctx.game;
  ProblemState& p = ctx.problem;
  if (gs.rightStreak == 0 && gs.wrongStreak == 0) {
    // A start a little into the field, with the monkey ahead of the child.
    do {
      generateProblem(ctx);
    } while (!(p[monkeyslot::own] > 5 && p[monkeyslot::own] < p[monkeyslot::monkey]));
    gs.attemptNumber = 0;
    drawMonkeyField(ctx, p[monkeyslot::own], p[monkeyslot::monkey]);
    traceProblemShown(ctx.dev, p);
  }
  for (;;) {
    const ChosenSum sum = chooseSum(ctx);
    if (sum.end == ChosenSum::End::stopped) return SeriesEnd::stopped;
    if (sum.end == ChosenSum::End::timeUp) return SeriesEnd::timeUp;
    const int from = p[monkeyslot::own], monkey = p[monkeyslot::monkey];
    p[monkeyslot::own] = static_cast<std::int16_t>(sum.square);
    if (sum.square != monkey) {
      // Only the first miss on a monkey counts as wrong.
      if (++gs.attemptNumber == 1) {
        ++gs.wrongStreak;
        gs.rightStreak = 0;
      }
      drawMonkeyField(ctx, sum.square, monkey);
      traceMove(ctx.dev, gs.currentGame, from, sum.square, monkey, false, gs.attemptNumber,
                gs.rightStreak, gs.wrongStreak, gs.gameScore);
      ctx.dev.delaySeconds(1);
    } else {
      // A monkey caught after a miss counts for nothing: the miss was counted already.
      const bool atOnce = gs.attemptNumber == 0;
      if (atOnce) {
        ++gs.rightStreak;
        ++gs.gameScore;
        gs.wrongStreak = 0;
      }
      gs.attemptNumber = 0;
      drawMonkeyField(ctx, monkey, monkey);
      traceMove(ctx.dev, gs.currentGame, from, sum.square, monkey, atOnce, gs.attemptNumber,
                gs.rightStreak, gs.wrongStreak, gs.gameScore);
      generateProblem(ctx);  // the own square becomes the monkey's, the monkey moves on
      jumpMonkey(ctx, monkey, p[monkeyslot::monkey]);
      traceProblemShown(ctx.dev, p);
    }
    updateElapsed(ctx);
    if (gs.rightStreak >= kSeriesLength) return SeriesEnd::fiveRight;
    if (gs.wrongStreak >= kSeriesLength) return SeriesEnd::fiveWrong;
    if (gs.elapsedSeconds >= kGameSeconds) return SeriesEnd::timeUp;
  }
}

}  // namespace tov
