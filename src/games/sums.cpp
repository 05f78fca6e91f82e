/*
 * Runs the question and answer of a problem on the page: draws the numbers, reads the digits,
 * judges the answer and keeps score and streaks. setUpProblem comes first, then askProblem, which
 * leaves the typed number in givenAnswer, then judgeAnswer, which reads it. After tryAgain the
 * last two are repeated on the same slots; attemptNumber, raised at wrong answers, selects the
 * help and the texts. drawNumber works in a pixel window and puts the standard window back, so the
 * boxes and texts around it use standard coordinates.
 */
#include "games/sums.h"

#include <cmath>
#include <cstdlib>

#include "text/text.h"
#include "figures/figures.h"
#include "games/pictures.h"
#include "games/catalogue.h"
#include "games/events.h"
#include "games/problem.h"
#include "games/messages.h"
#include "ui/textops.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The games these rules name, by letter.
using games::b, games::c, games::d, games::f, games::g, games::i, games::j, games::k, games::l,
    games::m, games::n, games::o, games::p, games::r, games::t, games::u, games::v, games::w,
    games::x, games::y, games::z;

// The sign is dropped first, so -7 and 7 both count as one digit.
int digitCount(int value) {
  return static_cast<int>(text::numberText(std::abs(value)).size()) - 1;
}

void pixelWindow(GameContext& ctx) { ctx.screen().setWindow(0, 0, 640, 350, true); }

std::int16_t& slotOf(GameContext& ctx, int s) { return ctx.problem[s]; }

void wait(GameContext& ctx, double seconds) { ctx.dev.delaySeconds(seconds); }

void showRightAnswer(GameContext& ctx) {
  textAt(ctx.screen(), 23, 26, "Het moet zijn:");
  drawNumber(ctx, 1, ctx.problem[slot::answer], 0, 5, 285, 309, 12, 4, 0);
}

}  // namespace

void updateElapsed(GameContext& ctx) {
  double passed = ctx.dev.secondsSinceMidnight() - ctx.game.gameStartTime;
  // Started at 86390 and read at 20, the difference of -86370 becomes 30 seconds. A difference
  // down to -1 is left alone.
  if (passed < -1) passed += 86400;  // the clock passed midnight during the game
  ctx.game.elapsedSeconds = static_cast<std::int32_t>(std::nearbyint(passed));
}

// Kind 1 draws the digits of value; kinds 2 to 7 draw a symbol, and value then just sets how many
// positions are filled. Coordinates are pixels; the box of a glyph starts 12 * size right of x and
// the next one lies 6 * size further.
void drawNumber(GameContext& ctx, int kind, int value, int cached, int size, int x, int y, int colour,
                int shade, int background) {
  auto& s = ctx.screen();
  if (gameInfo(ctx.game.currentGame).digits == DigitPlacement::centred) {
    // A single digit moves half a position right and three digits half a position left, around the
    // place of a two-digit number.
    if (value < 10) x += 3 * size;
    if (value > 99) x -= 3 * size;
  }
  pixelWindow(ctx);
  // The store holds one picture for each glyph, without its size, so large numbers are drawn
  // directly.
  if (size > 5) cached = 0;
  int count = kind / 10 + 1;
  const int digits = digitCount(value);
  if (digits > count) count = digits;
  const std::string text = std::to_string(std::abs(value));
  for (int pos = 0; pos < count; ++pos) {
    int glyph = -1;
    if (kind >= 2 && kind <= 10) {
      glyph = 8 + kind;
    } else {
      // Counts from the right so that short numbers end at the last position: 42 in three
      // positions gives index -1 (blank), then 4, then 2.
      const int fromRight = count - 1 - pos;
      const int index = static_cast<int>(text.size()) - 1 - fromRight;
      if (index >= 0) glyph = text[index] - '0';
      // Leading positions of a field stay blank; the last one always shows its digit.
      if (kind == 21 && index >= 0 && glyph == 0 && pos < count - 1 &&
          std::all_of(text.begin(), text.begin() + index + 1, [](char ch) { return ch == '0'; }))
        glyph = -1;
    }
    const int cx1 = x + 12 * size, cx2 = x + 17 * size;
    // Wiped even when no glyph follows, so a blank position clears what stood there.
    s.drawLine(cx1, y, cx2, y + 5 * size, background, device::LineStyle::FilledBox);
    if (glyph >= 0 && glyph <= 15) {
      const bool captured = ctx.glyphs.captured[glyph];
      // With the store in use, a glyph is drawn once, captured, and later copied back. The copy
      // has the colours of that first drawing, whatever colour is passed now.
      if (cached == 0 || !captured)
        drawFigures(ctx.stage, 1, 1, shade, colour, 800 + glyph, size, size, x, y - 100, 1, 0, -1, 1);
      if (cached == 1) {
        if (!captured) {
          s.capturePicture(cx1, y, cx2, y + 5 * size, ctx.glyphs.glyphs[glyph]);
          ctx.glyphs.captured[glyph] = true;
        } else {
          s.placePicture(cx1, y, ctx.glyphs.glyphs[glyph]);
        }
      }
    }
    x += 6 * size;
  }
  setStandardWindow(ctx.screen());
}

// Entry ends by itself after as many digits as the answer has; there is no confirming key. Time
// over, S and the space bar end it early. The number so far is kept in givenAnswer as well as in
// the result.
AnswerEntry enterAnswer(GameContext& ctx, int x, int y, int size, int colour, int shade,
                        int background) {
  GameState& gs = ctx.game;
  const int game = gs.currentGame;
  const int answer = ctx.problem[slot::answer];
  const int digits = digitCount(answer);
  gs.givenAnswer = 0;
  const int c2 = (game == u || game == v) ? 6 : 4;
  // Puts one question mark for each digit of the answer.
  drawNumber(ctx, 5, answer, 1, size, x, y, 8 + c2, c2, background);
  // The question stands: a problem made without a scene of its own (the races) is on the page.
  traceProblemShown(ctx.dev, ctx.problem);
  if (gameInfo(game).digits != DigitPlacement::fromLeft) {
    // Digits are drawn one at a time below, and drawNumber moves a single digit 3 * size to the
    // right. This takes that off again, and for three digits also the 3 * size by which the
    // question marks moved left.
    if (answer >= 10 && answer <= 99) x -= 3 * size;
    if (answer > 99) x -= 6 * size;
  }
  // The point games race against their own clock, shown as a shrinking bar.
  const bool race = isRecordGame(game);
  const int limit = race ? kRaceSeconds : kGameSeconds;
  for (int pos = 1; pos <= digits; ++pos) {
    char key = 0;
    for (;;) {
      // Keys pressed before this position was ready are thrown away.
      ctx.dev.discardKeys();
      device::KeyCode typed;
      while (typed.empty()) {
        updateElapsed(ctx);
        if (race) {
          // Black is painted at the end of the bar, which moves 10 units left for each second
          // passed.
          const double bar = (kRaceSeconds - gs.elapsedSeconds) * 10;
          filledBox(ctx.screen(), bar + 20, 1010, bar + 60, 1050, 0);
        }
        // Checked while no key has come, so the time runs out without a key press; the digits
        // typed so far are returned.
        if (gs.elapsedSeconds >= limit) return {AnswerEntry::End::timeOver, gs.givenAnswer};
        typed = ctx.dev.readKey();
      }
      if (typed.size() != 1) continue;  // extended keys are not in the set
      key = upperChar(typed[0]);
      if ((key >= '0' && key <= '9') || key == 'S' || key == device::kBackspace || key == ' ')
        break;
    }
    if (key == 'S') {
      gs.givenAnswer = -1;
      gs.lastKey = "S";
      return {AnswerEntry::End::stopped, gs.givenAnswer};
    }
    if (key == ' ') {
      // Giving up counts as a wrong answer; on the estimation line it is a guess of 0.
      gs.givenAnswer = game == n ? 0 : -1;
      return {AnswerEntry::End::gaveUp, gs.givenAnswer};
    }
    if (key == device::kBackspace) {
      // The loop adds 1 again, so this goes back one position. With two digits typed pos is 3,
      // becomes 1, the second place gets its question mark and entry continues at 2. At the first
      // position it stays there.
      pos = std::max(pos - 2, 0);
      drawNumber(ctx, 5, 1, 1, size, x + 6 * size * pos, y, 12, 4, background);
      gs.givenAnswer = static_cast<std::int16_t>(gs.givenAnswer / 10);
      continue;
    }
    const int digit = key - '0';
    drawNumber(ctx, 1, digit, 1, size, x + 6 * size * (pos - 1), y, colour, shade, background);
    gs.givenAnswer = static_cast<std::int16_t>(10 * gs.givenAnswer + digit);
  }
  const int given = gs.givenAnswer;
  // Notices two digits typed in reverse, such as 74 for 47, or 04 for 40. Games l, t and z leave
  // this out.
  if (given != answer && game != l && game != t && game != z && given % 10 == answer / 10 &&
      given / 10 == answer % 10) {
    showNotice(ctx, 1);
  }
  if (game != k) wait(ctx, 0.5);
  return {AnswerEntry::End::typed, given};
}

// The numbers must be in the slots before the scene is drawn, and the trace follows once the
// picture stands. For game u no new numbers are generated here.
void setUpProblem(GameContext& ctx) {
  if (ctx.game.currentGame != u) generateProblem(ctx);
  drawProblemScene(ctx);
  traceProblemShown(ctx.dev, ctx.problem);
}

AnswerEntry askProblem(GameContext& ctx) {
  auto& s = ctx.screen();
  AnswerEntry entry;
  GameState& gs = ctx.game;
  const ProblemState& pr = ctx.problem;
  const int game = gs.currentGame;
  switch (game) {
    case d: case g: case i: case j: case n: case u: {
      // The strip is wiped in the colour it already has; a negative reading counts as black.
      const int back = s.pixelAt(10, 1250);
      const int B = back < 0 ? 0 : back;
      filledBox(ctx.screen(), 0, 1105, 1320, 1260, B);
      struct Q {
        int game;
        const char* text;
        int attr, entry;
      };
      static constexpr Q kQuestions[] = {{d, "  Hoeveel blokjes", 8, 11}, {g, "   In de tas zit ", 15, 11},
                                         {i, "In de auto zit nu", 15, 10}, {j, "          Hoeveel", 8, 14},
                                         {n, "        Welk getal", 14, 1},  {u, "Hoeveel hartjes", 15, 11}};
      for (const Q& q : kQuestions) {
        if (q.game != game) continue;
        s.setColor(q.attr);
        // At the attempt numbered 2 the question is replaced by the sum itself.
        if (game == j && gs.attemptNumber == 2) {
          textAt(ctx.screen(), 23, 17, text::spaces(12) + text::numberText(pr[slot::operand1]) + " X" +
                                  text::numberText(pr[slot::operand2]) + " = ");
        } else {
          textAt(ctx.screen(), 23, 17, q.text);
        }
        entry = enterAnswer(ctx, 285, 309, 5, q.entry, 3, B);
      }
      break;
    }
    case b:
      filledBox(ctx.screen(), 268, 733, 697, 837, 0);
      s.setColor(14);
      textAt(ctx.screen(), 16, 19, "Welk getal");
      entry = enterAnswer(ctx, 200, 204, 5, 3, 11, 0);
      break;
    case w: {
      filledBox(ctx.screen(), -10, 1026, 1400, 1260, 0);
      s.setColor(11);
      // From the attempt numbered 2 on, the tens and units are totalled separately as a hint.
      // Riders 34, 20 and 45 give 9 tens and 9 units; units above 9 are not carried over.
      if (gs.attemptNumber < 2) {
        textAt(ctx.screen(), 23, 30, "Samen:");
      } else {
        int tens = 0, units = 0;
        for (int sl : {slot::operand1, slot::operand2, slot::operand3}) {
          tens += pr[sl] / 10;
          units += pr[sl] % 10;
        }
        if (tens > 0) {
          s.moveCursor(23, 13);
          s.printNumber(tens);
          s.printText(tens > 1 ? " tienen" : " tien");
        }
        if (tens > 0 && units > 0) textAt(ctx.screen(), 23, 26, "en");
        if (units > 0) {
          s.moveCursor(23, 29);
          s.printNumber(units);
          s.printText(units > 1 ? " lossen" : " losse");
        }
      }
      const int answer = pr[slot::answer];
      // One position is 6 * 5 = 30 pixels, so shorter answers start further right and the last
      // digit stays in the same column.
      const int ex = 286 + (answer < 100 ? 30 : 0) + (answer < 10 ? 30 : 0);
      entry = enterAnswer(ctx, ex, 309, 5, 14, 3, 0);
      break;
    }
    case y: {
      filledBox(ctx.screen(), 0, 915, 1308, 960, 0);
      filledBox(ctx.screen(), 0, 975, 1308, 1248, 11);
      // The same slot from which the generator took the answer: variant 4 gives operand2.
      const int asked = slot::operand1 + pr[slot::variant] / 2 - 1;
      struct Part {
        int slotNo, x;
        bool sign;
      };
      const Part parts[] = {{slot::operand1, 10, false}, {slot::sign1, 80, true},
                            {slot::operand2, 150, false}, {slot::sign2, 230, true},
                            {slot::operand3, 310, false}, {slot::sign3, 380, true},
                            {slot::operand4, 450, false}};
      for (const Part& part : parts) {
        if (!part.sign && part.slotNo == asked) {
          // Remembers where the gap is; the entry below and the right answer in judgeAnswer are
          // drawn at this place.
          slotOf(ctx, slot::extra2) = static_cast<std::int16_t>(part.x);
          continue;
        }
        if (part.sign)
          drawNumber(ctx, pr[part.slotNo], 0, 1, 5, part.x, 308, 1, 8, 11);
        else
          drawNumber(ctx, 1, pr[part.slotNo], 1, 5, part.x, 308, 10, 8, 11);
      }
      entry = enterAnswer(ctx, pr[slot::extra2], 308, 5, 10, 8, 11);
      break;
    }
    default: {  // the sum-line games c, f, l, m, o, p, r, v, z
      const int back = s.pixelAt(10, 1250);
      const int B = back < 0 ? 0 : back;
      filledBox(ctx.screen(), 0, 1110, 1320, 1260, B);
      // In the reversed form the answer stands between the two signs, as in 9 = ? + 4; otherwise
      // it comes last, as in 5 + 4 = ?.
      const bool reversed = game == c || (game == v && pr[slot::variant] == 2);
      drawNumber(ctx, 1, pr[slot::operand1], 1, 5, 100, 308, 11, 8, B);
      drawNumber(ctx, pr[slot::sign1], 0, 1, 5, 160, 308, 11, 8, B);
      drawNumber(ctx, pr[slot::sign2], 0, 1, 5, 280, 308, 11, 8, B);
      drawNumber(ctx, 1, pr[slot::operand2], 1, 5, reversed ? 340 : 220, 308, 11, 8, B);
      entry = enterAnswer(ctx, reversed ? 220 : 340, 308, 5, 11, 8, 0);
      break;
    }
  }
  // A point game counts a blank or a stop as 0, never as a negative score.
  if (game == l && gs.givenAnswer < 0) gs.givenAnswer = 0;
  // Copied again because the value may just have been raised to 0; the way the entry ended is
  // kept.
  entry.value = gs.givenAnswer;
  return entry;
}

// Judges a guess on a line where each number is 12 units wide. The old guess is wiped and the new
// one labelled before the result is shown.
Verdict judgeEstimate(GameContext& ctx) {
  GameState& gs = ctx.game;
  ProblemState& pr = ctx.problem;
  auto& s = ctx.screen();
  // The number of the last attempt: a right guess there no longer scores, and a wrong one brings
  // the answer.
  const int m = gs.currentLevel <= 4 ? 3 : 4;
  const int answer = pr[slot::answer];
  const int previous = pr[slot::previousAnswer];
  const int given = gs.givenAnswer, attempt = gs.attemptNumber;
  // Reads the streaks and the score when called, so it has to follow their update.
  auto judged = [&] {
    traceJudged(ctx.dev, gs.currentGame, given, given == answer, attempt, gs.rightStreak,
                gs.wrongStreak, gs.gameScore);
  };
  auto label = [&](int guess, int colour) {
    drawFigures(ctx.stage, guess, guess, colour, 7, 100, 10, 10, -88 * guess, 900, 100, 0, -1, 1);
  };
  if (previous > 0) {
    label(previous, 7);
    // A right guess stood on the block that came down under it: that goes with its label.
    filledBox(ctx.screen(), 12 * previous + 2, 1000, 12 * previous + 87, 1078, 7);
  }
  // Wiping a guess near either end can also damage the label of 100 or 0, so that is drawn again.
  if (previous > 90) label(100, 8);
  if (previous < 10) label(0, 8);
  label(gs.givenAnswer, 8);
  const int xPos = 12 * answer;
  Verdict verdict = Verdict::tryAgain;
  if (gs.givenAnswer == answer) {
    verdict = Verdict::right;
    // The block rises in the colour of the streak so far.
    const int streakColour = 9 + gs.rightStreak;
    if (gs.attemptNumber < m) {
      gs.wrongStreak = 0;
      ++gs.rightStreak;
      ++gs.gameScore;
    }
    judged();
    wait(ctx, 1);
    s.drawLine(xPos + 46, 690, xPos + 46, 1075, streakColour);
    // In 37 steps the upper strip is wiped downwards by 4 units while the block grows upwards by
    // 2, which takes about 3 seconds.
    for (int step = 0; step < 37; ++step) {
      filledBox(ctx.screen(), xPos + 22, 242 + 4 * step, xPos + 68, 246 + 4 * step, 7);
      filledBox(ctx.screen(), xPos + 2, 1076 - 2 * step, xPos + 87, 1078 - 2 * step, streakColour);
      wait(ctx, 0.08);
    }
    s.drawLine(xPos + 46, 695, xPos + 46, 1000, 7);
    s.drawLine(xPos + 40, 1000, xPos + 50, 1000, 8);
    if (gs.currentLevel < 7) {
      // Restores the scale mark under the wiped strip. The test for tens comes last so that it
      // wins over fives: at level 1, 40 gets length 40, not 30. From level 7 on there is no mark.
      int length = 20, colour = 8;
      if (answer % 5 == 0 && gs.currentLevel < 5) length = 30, colour = 12;
      if (answer % 10 == 0 && gs.currentLevel < 3) length = 40, colour = 15;
      s.drawLine(46 + xPos, 740, 46 + xPos, 740 - length, colour);
    }
    s.drawLine(-10, 742, 1390, 750, 8, device::LineStyle::FilledBox);
    wait(ctx, 1);
  } else {
    if (gs.attemptNumber == m) {
      filledBox(ctx.screen(), 0, 1105, 1320, 1260, 0);
      s.setColor(14);
      showRightAnswer(ctx);
      verdict = Verdict::answerShown;
      gs.rightStreak = 0;
      ++gs.wrongStreak;
      judged();
      wait(ctx, 2);
      filledBox(ctx.screen(), 0, 1105, 1320, 1260, 0);
    } else {
      judged();
    }
    ++gs.attemptNumber;
  }
  // The next problem shows the last guess, or the answer once it was shown.
  pr[slot::previousAnswer] =
      static_cast<std::int16_t>(verdict == Verdict::answerShown ? answer : gs.givenAnswer);
  return verdict;
}

// The switch handles what a game shows in its own place, and may finish the judgement itself; the
// common part then praises, helps or shows the answer. Score and streaks change at the first
// attempt (0) alone, so a problem counts once however often it is tried.
Verdict judgeAnswer(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  ProblemState& pr = ctx.problem;
  const int game = gs.currentGame;
  const int answer = pr[slot::answer];
  const bool right = gs.givenAnswer == answer;
  const int given = gs.givenAnswer, attempt = gs.attemptNumber;
  // Traced as the praise, the help or the right answer goes on the page, before the program
  // waits; the streaks are the ones the judgement leaves.
  auto judged = [&](int rightStreak, int wrongStreak) {
    traceJudged(ctx.dev, game, given, right, attempt, rightStreak, wrongStreak, gs.gameScore);
  };
  int praiseRow = 23, praiseColumn = 60;
  s.setColor(14);
  switch (game) {
    case b:
      // The answer appears at its place when it was found or when the last attempt failed. The
      // streaks were settled at the first attempt, so they are traced unchanged.
      if (right || gs.attemptNumber == 2) {
        filledBox(ctx.screen(), 268, 733, 697, 837, 0);
        praiseRow = 16;
        praiseColumn = 22;
        s.setColor(14);
        s.moveCursor(9, 27);
        s.printFormatted("###", {double(answer)});
        if (!right) {
          s.setColor(15);
          textAt(ctx.screen(), 16, 19, "Het moet zijn");
          drawNumber(ctx, 1, answer, 0, 5, 200, 204, 12, 4, 0);
          judged(gs.rightStreak, gs.wrongStreak);
          wait(ctx, 3);
          filledBox(ctx.screen(), 268, 733, 697, 837, 0);
          return Verdict::answerShown;
        }
      }
      break;
    case c:
      if ((right || gs.attemptNumber == 2) && gs.attemptNumber > 0)
        drawNumber(ctx, 1, answer, 0, 5, pr[slot::variant] == 2 ? 149 : 316, 180, 15, 15, 6);
      break;
    case n:
      return judgeEstimate(ctx);
    case o:
      if ((gs.attemptNumber == 1 && right) || gs.attemptNumber == 2) {
        s.setColor(14);
        // The cell of the product in the table: 3 x 4 goes to row 6, column 31. A product found at
        // the first attempt is not written.
        s.moveCursor(2 * pr[slot::operand1], 6 * pr[slot::operand2] + 7);
        s.printFormatted("###", {double(answer)});
      }
      break;
    case y:
      praiseRow = 19;
      praiseColumn = 33;
      if (gs.attemptNumber == 2 && !right) {
        textAt(ctx.screen(), 19, 33, "Het moet zijn:");
        drawNumber(ctx, 1, answer, 0, 5, pr[slot::extra2], 309, 14, 8, 11);
        judged(gs.rightStreak, gs.wrongStreak);
        wait(ctx, 3);
        return Verdict::answerShown;
      }
      break;
    default:
      break;
  }
  Verdict verdict = right ? Verdict::right : Verdict::tryAgain;
  if (right) {
    s.moveCursor(praiseRow, praiseColumn);
    if (attempt == 0) {
      ++gs.gameScore;
      ++gs.rightStreak;
      gs.wrongStreak = 0;
      if (game != i) {
        printPraise(ctx, praiseRow, praiseColumn + (game == y ? 3 : 0));
      }
    } else if (attempt == 1) {
      s.printText("in twee keer goed");
    } else {
      s.printText("nu is het goed   ");
    }
    judged(gs.rightStreak, gs.wrongStreak);
    // Game i goes on at once after a right first answer, without praise or pause.
    if (!(attempt == 0 && game == i)) wait(ctx, 1.5);
  } else {
    if (attempt == 0) {
      // The streak ends; the help still shows in the colours of the streak so far.
      judged(0, gs.wrongStreak + 1);
      firstHelp(ctx);
      gs.rightStreak = 0;
      ++gs.wrongStreak;
    } else if (attempt == 1) {
      judged(gs.rightStreak, gs.wrongStreak);
      secondHelp(ctx);
    } else {
      // Read before the strip is filled, and used again after the blocks of game g have been
      // shown.
      const int back = s.pixelAt(15, 1245);
      filledBox(ctx.screen(), 0, 1105, 1320, 1260, back < 0 ? 0 : back);
      s.setColor(14);
      showRightAnswer(ctx);
      judged(gs.rightStreak, gs.wrongStreak);
      if (game == g) {
        flashBlocks(ctx, 0, answer, 3);
        filledBox(ctx.screen(), 0, 1105, 1320, 1260, back < 0 ? 0 : back);
      }
      wait(ctx, 3);
      verdict = Verdict::answerShown;
    }
    ++gs.attemptNumber;
  }
  return verdict;
}

}  // namespace tov
