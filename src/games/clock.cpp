/*
 * Draws a clock with hands and a digital panel, and runs the game of turning it to a time asked in
 * words. The state is held in problem slots: one for the dial, which counts within half a day, and
 * one for the full day; both move by the same minutes and so show one time. For an arrow key
 * clockGame stores the old dial time, moves both slots and calls drawClockHands, which brings them
 * back into range and redraws. drawClockFace comes first: it marks the dial as unset, which makes
 * the hands start at the current time.
 */
#include "games/clock.h"

#include <cstdlib>

#include "games/arrow_keys.h"
#include "games/events.h"
#include "games/problem.h"
#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

using device::LineStyle;

std::int16_t& dial(GameContext& ctx) { return ctx.problem[clockslot::dialMinutes]; }
std::int16_t& day(GameContext& ctx) { return ctx.problem[clockslot::dayMinutes]; }

// One hand as a thin pointer from the pixel centre of the face: a move sideways, then two
// strokes up that meet at the tip.
void drawHand(device::Screen& s, int angle, int offset, int turn1, int turn2, int length1,
              int length2, int colour) {
  const std::string a = std::to_string(angle);
  s.drawString("BM320,131 C" + std::to_string(colour) + " TA" + a + " BR" +
               std::to_string(offset) + " TA" + std::to_string((angle + turn1) % 360) + " U" +
               std::to_string(length1) + " TA" + std::to_string((angle + turn2) % 360) + " U" +
               std::to_string(length2));
}

// The hour hand turns half a degree a minute and the minute hand six; TA turns anticlockwise,
// hence 360 minus the angle. At 210 minutes, half past three, the hands get 255 and 180 degrees.
void drawHands(device::Screen& s, int minutes, int colour) {
  drawHand(s, 360 - minutes / 2, 8, 6, 176, 58, 53, colour);
  drawHand(s, 360 - 6 * (minutes % 60), 4, 4, 174, 86, 80, colour);
}

// A panel of the digital display: light edges on the top and right, a dark one at the bottom.
void edgedBox(device::Screen& s, double x1, double y1, double x2, double y2) {
  s.drawLine(x1, y1, x2, y1, 11);
  s.drawLine(x2, y1, x2, y2, 11);
  s.drawLine(x1, y2, x2, y2, 8);
}

std::string number(int n) { return text::numberText(n); }

// The disc the hands turn on.
void drawCentreDisc(device::Screen& s) {
  s.drawCircle(655, 485, 14, 4);
  s.paintArea(655, 485, 12, 4);
}

}  // namespace

// Each step is at most the least nonzero distance of its band. From 40 minutes away the presses go
// 13, 7, 7, 3, 3, 3 and then four single minutes, which ends exactly on the target.
int clockStep(int distance) {
  if (distance < 6) return 1;
  if (distance <= 15) return 3;
  if (distance <= 30) return 7;
  return 13;
}

void drawClockFace(GameContext& ctx) {
  auto& s = ctx.screen();
  s.setColor(15, 7);
  s.drawCircle(655, 485, 355, 8);
  s.paintArea(100, 100, 4, 8);
  s.drawCircle(655, 485, 355, 11, 5.59, 2.5);
  // The stand: two legs, each the space between two thin bars, from the bottom into the face.
  filledBox(s, 385, 1260, 388, 780, 8);
  filledBox(s, 415, 1260, 418, 815, 8);
  s.paintArea(400, 1200, 3, 8);
  filledBox(s, 900, 1260, 896, 810, 8);
  filledBox(s, 930, 1260, 927, 778, 8);
  s.paintArea(915, 1200, 3, 8);
  s.paintArea(600, 1200, 7, 8);
  s.drawLine(927, 1260, 927, 778, 11);
  s.drawLine(415, 1260, 415, 815, 11);
  s.drawCircle(655, 485, 295, 8);
  s.moveCursor(2, 39);
  s.printNumber(12);
  s.moveCursor(10, 20);
  s.printNumber(9);
  s.moveCursor(10, 59);
  s.printNumber(3);
  s.moveCursor(18, 40);
  s.printNumber(6);
  for (int mark = 0; mark < 60; ++mark) {
    const std::string turn = "BM320,131 TA" + std::to_string(6 * mark);
    s.drawString(turn + (mark % 5 == 0 ? " BU91 C11 U12" : " BU96 C8 U7"));
  }
  // The turn angle stays in force from one drawing string to the next, so it is set back to
  // upright.
  s.drawString("TA0");
  // This light arc covers the side that the light arc of the outer circle leaves out, which makes
  // the rim look raised.
  s.drawCircle(655, 485, 295, 11, 2.5, 5.6);
  drawCentreDisc(s);
  // The digital panel: the time above, the part of the day below.
  filledBox(s, -10, 410, 200, 630, 7);
  edgedBox(s, -10, 410, 200, 540);
  edgedBox(s, -10, 541, 200, 630);
  // Must come before the hands are drawn: the unset value makes drawClockHands read the time of
  // day.
  dial(ctx) = kDialUnset;
  drawClockHands(ctx);
}

void drawClockHands(GameContext& ctx) {
  auto& s = ctx.screen();
  std::int16_t& m = dial(ctx);
  std::int16_t& d = day(ctx);
  if (m == kDialUnset) {
    const std::string now = ctx.dev.timeOfDay();
    m = static_cast<std::int16_t>(60 * std::atoi(now.substr(0, 2).c_str()) +
                                  std::atoi(now.substr(3, 2).c_str()));
    d = m;
    if (m > 720) m = static_cast<std::int16_t>(m - 720);
  } else if (m > 720) {
    // One correction is enough, as a press moves 13 minutes at most: 715 + 13 = 728 becomes 8. For
    // the same reason a press back from 0 cannot reach -99, the unset mark.
    m = static_cast<std::int16_t>(m - 720);
  } else if (m < 0) {
    m = static_cast<std::int16_t>(m + 720);
  }
  if (d >= 1440) d = static_cast<std::int16_t>(d - 1440);
  if (d < 0) d = static_cast<std::int16_t>(d + 1440);
  // Relies on the caller having stored the old dial time before it moved the dial.
  drawHands(s, ctx.problem[clockslot::previousDialMinutes], 7);
  // Erasing the old hands wipes what they covered of the disc: it is drawn again under the
  // new ones.
  drawCentreDisc(s);
  drawHands(s, m, 4);
  s.drawString("TA0");
  // Always two digits for the hour and the minutes.
  s.setColor(4);
  s.moveCursor(10, 5);
  s.printFormatted("##:##", {double(d / 60), double(d % 60)});
  // The format pads with blanks: 545 minutes prints as " 9: 5", and the two zeros make it 09:05.
  if (d / 60 < 10) textAt(s, 10, 5, "0");
  if (d % 60 < 10) textAt(s, 10, 8, "0");
  static constexpr const char* kPartOfDay[4] = {"'s nachts ", "'s morgens", "'s middags",
                                                "'s avonds "};
  s.setColor(15);
  // Each name covers 360 minutes. The range kept above holds the index within 0 to 3, and the
  // names are equally long, so a new one covers the old.
  textAt(s, 12, 2, kPartOfDay[d / 360]);
}

// Up to 20 past, the phrase names the hour itself; from 21 on it counts towards the next one: 205
// minutes is 3 hours and 25, so "5 voor half 4". The exact quarter and half hours are tested
// before the ranges that would also take them.
std::string timePhrase(int targetMinutes) {
  const int h = targetMinutes / 60, m = targetMinutes % 60;
  std::string t;
  if (m == 0)
    t = number(h) + " uur";
  else if (m == 15)
    t = "kwart over" + number(h);
  else if (m <= 20)
    t = number(m) + " over" + number(h);
  else if (m == 30)
    t = "half" + number(h + 1);
  else if (m < 30)
    t = number(30 - m) + " voor half" + number(h + 1);
  else if (m < 40)
    t = number(m - 30) + " over half" + number(h + 1);
  else if (m == 45)
    t = "kwart voor" + number(h + 1);
  else
    t = number(60 - m) + " voor" + number(h + 1);
  return "MAAK   " + t;
}

int chooseClockTarget(GameContext& ctx) {
  const int level = ctx.game.currentLevel;
  int target = 0;
  do {
    target = drawFromList(ctx, 0, 60, 720, 60);
    if (level == 2 || level == 5 || level == 7) target += 30;
    int d = 0;
    switch (level) {
      case 3: d = 15; break;
      case 4:
      case 5: d = 5 * (1 + randomBelow(ctx, 2)); break;
      case 6: d = 1 + randomBelow(ctx, 20); break;
      case 7: d = 1 + randomBelow(ctx, 10); break;
      case 8: target = drawFromList(ctx, 0, 60, 720, 60) + 2 + randomBelow(ctx, 58); break;
      default: break;
    }
    // On levels 1, 2 and 8 d is still 0 here, and the time stays as drawn. A result of 0 or 720 is
    // drawn again: the dial has both values for twelve o'clock, and the target is compared by
    // value.
    target += randomBelow(ctx, 2) == 0 ? d : -d;
  } while (target < 1 || target > 719);
  ctx.problem[clockslot::targetMinutes] = static_cast<std::int16_t>(target);
  return target;
}

SeriesEnd clockGame(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  for (;;) {
    const int target = chooseClockTarget(ctx);
    const std::string phrase = timePhrase(target);
    s.setColor(4);
    textAt(s, 21, 40 - static_cast<int>(phrase.size()) / 2, phrase);
    traceOwnProblem(ctx.dev, ctx.game.currentGame, ctx.game.currentLevel, ctx.problem.slots);
    const double start = ctx.dev.secondsSinceMidnight();
    HoldSecond hold;
    for (;;) {
      const auto key = keyUnlessOnTarget(ctx, dial(ctx) == target);
      if (!key) return SeriesEnd::timeUp;
      const char k = takeArrowKey(gs, *key);
      const int step = clockStep(std::abs(target - dial(ctx)));
      // drawClockHands erases the hands at this time, so it is stored before the dial moves.
      ctx.problem[clockslot::previousDialMinutes] = dial(ctx);
      if (k == 'S') return SeriesEnd::stopped;
      if (k == 'K' || k == '4' || k == 'M' || k == '6') {
        // K and 4 turn back, M and 6 forward, by the step worked out from the distance before the
        // press.
        const int by = (k == 'K' || k == '4') ? -step : step;
        dial(ctx) = static_cast<std::int16_t>(dial(ctx) + by);
        day(ctx) = static_cast<std::int16_t>(day(ctx) + by);
        drawClockHands(ctx);
        traceTurn(ctx.dev, k, dial(ctx), day(ctx));
      }
      if (hold.held(dial(ctx) == target, ctx.dev.secondsSinceMidnight())) break;
    }
    const double taken = secondsBetween(start, ctx.dev.secondsSinceMidnight());
    scoreSolved(gs, taken);
    s.setColor(14);
    textAt(s, 21, 28, "   ****  GOED ZO  ****   ");
    traceSolved(ctx, dial(ctx), taken);
    ctx.dev.delaySeconds(3);
    // The blanks also wipe what the praise left of the phrase: the longest, 22 characters as in "
    // 5 over half 12", starts at column 29.
    textAt(s, 21, 28, text::spaces(26));
    ctx.problem[clockslot::previousDialMinutes] = static_cast<std::int16_t>(target);
    if (gs.rightStreak >= 5) return SeriesEnd::fiveRight;
    if (gs.wrongStreak >= 5) return SeriesEnd::fiveWrong;
  }
}

}  // namespace tov
