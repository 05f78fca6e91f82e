/*
 * Makes the next problem of a game by filling the problem slots according to game and level.
 * generateProblem writes out a waiting trace event, carries the old answer over to previousAnswer,
 * tosses the variant and hands a Rules object to the function of the current game. That function
 * takes its numbers from the draw lists and from plain chance, and redraws where a combination
 * breaks the rule of the level. Some rules start from what the last problem left behind, so slots
 * and lists must survive between calls. The finished slots are copied into an event that
 * traceProblemShown writes once.
 */
#include "games/problem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "games/catalogue.h"
#include "games/events.h"

namespace tov {

int randomBelow(GameContext& ctx, int n) { return static_cast<int>(std::floor(ctx.dev.random() * n)); }

namespace {

// Pads to the fixed width, so 7 becomes "7" and two blanks and entries can be cut out of a list by
// position. A number above 999 would lose its last digits here.
std::string entryText(int v) {
  std::string text = std::to_string(v);
  text.resize(drawEntryWidth, ' ');
  return text;
}

int entryValue(std::string_view entry) {
  int v = 0;
  for (char c : entry)
    if (c >= '0' && c <= '9') v = 10 * v + (c - '0');
  return v;
}

// Counts both ends: 20 to 50 by 10 gives (50 - 20) / 10 + 1 = 4. The step must be at least 1,
// which drawFromList sees to.
int sequenceLength(int from, int to, int step) { return from > to ? 0 : (to - from) / step + 1; }

// Whether the list holds each number of the sequence exactly once and nothing else.
bool holdsSequence(const std::string& list, int from, int to, int step) {
  const int n = sequenceLength(from, to, step);
  // With the length fixed here and duplicates refused in the loop, no number of the sequence can
  // be missing at the end. An empty sequence accepts just an empty list.
  if (list.size() != static_cast<std::size_t>(n * drawEntryWidth)) return false;
  std::vector<bool> seen(n, false);
  for (std::size_t at = 0; at < list.size(); at += drawEntryWidth) {
    const std::string_view entry(list.data() + at, drawEntryWidth);
    // Writing the value back and comparing refuses entries that are not in the standard form: "1
    // 0" reads as 10, but 10 is written "10 ".
    if (entryText(entryValue(entry)) != entry) return false;
    const int v = entryValue(entry);
    if (v < from || v > to || (v - from) % step != 0 || seen[(v - from) / step]) return false;
    seen[(v - from) / step] = true;
  }
  return true;
}

}  // namespace

// The list is a queue with a random exit: an entry leaves from the front half and rejoins at the
// end. With the four entries 20 to 50 the front half is two, so a number just drawn has to move up
// two places and at least two other draws come in between.
int drawFromList(GameContext& ctx, int listIndex, int from, int to, int step) {
  std::string& list = ctx.problem.drawLists.at(listIndex);
  if (step < 1) step = 1;
  int passes = 1;
  const bool seriesStart = ctx.game.rightStreak == 0 && ctx.game.wrongStreak == 0;
  // Game v draws its doublings from list 2 only now and then, so a series may meet the list
  // empty or still holding the range of another level; it is then dealt afresh as well.
  if (seriesStart || !holdsSequence(list, from, to, step)) {
    list.clear();
    for (int v = from; v <= to; v += step) list += entryText(v);
    // One pass for each entry mixes the fresh ascending list, and the extra pass is the real draw.
    // Each pass uses up one random number.
    passes = sequenceLength(from, to, step) + 1;
  }
  // Only an empty sequence (from > to) gets here with no entries; erasing from the empty list
  // below would fail.
  if (list.empty()) return from;
  int value = 0;
  for (int pass = 0; pass < passes; ++pass) {
    // Only the front half is eligible: what was drawn lately waits at the back.
    const int entries = static_cast<int>(list.size()) / 2 / drawEntryWidth;
    // A list of one entry has a front half of 0; randomBelow then gives 0 and the single entry is
    // taken. With two or three entries the half is 1, so they come round in turn.
    const int k = randomBelow(ctx, entries);
    const std::string entry = list.substr(k * drawEntryWidth, drawEntryWidth);
    list.erase(k * drawEntryWidth, drawEntryWidth);
    list += entry;
    value = entryValue(entry);
  }
  return value;
}

namespace {

// One generation: the level, the slots and the chance operations of the rules.
class Rules {
 public:
  Rules(GameContext& ctx, int atLevel) : level(atLevel), ctx_(ctx), p_(ctx.problem) {}

  int rnd(int n) { return randomBelow(ctx_, n); }
  int coin() { return rnd(2); }
  int draw(int list, int from, int to, int step = 1) {
    return drawFromList(ctx_, list, from, to, step);
  }
  double random() { return ctx_.dev.random(); }

  int operator[](int n) const { return p_[n]; }
  // Slots are 16 bits wide, so the value is narrowed; the index is checked by ProblemState and a
  // wrong one throws.
  void set(int n, int v) { p_[n] = static_cast<std::int16_t>(v); }
  void add(int n, int v) { set(n, p_[n] + v); }
  void swap(int a, int b) { std::swap(p_[a], p_[b]); }

  // Held within 1 to 8 by generateProblem, so rules may use it as a table index.
  const int level;

 private:
  GameContext& ctx_;
  ProblemState& p_;
};

using namespace slot;

// a, d, g: how many blocks.
void blockCount(Rules& r) {
  if (r.level <= 2) {
    // Level 1 gives 4 to 13 blocks, level 2 the same draw moved up to 11 to 20.
    r.set(answer, r.draw(0, 4, 13) + (r.level == 2 ? 7 : 0));
    return;
  }
  int n = r.draw(0, 20, 50, 10);
  // Drawn at every level from 3 on, also where the units are not used, so list 1 moves on with
  // list 0.
  const int u = r.draw(1, 1, 4);
  if (r.level > 5) n += 40;
  // Levels 3 and 6 give multiples of 5, levels 4 and 7 units 1 to 4, levels 5 and 8 units 6 to 9.
  // With the 40 added above level 5 the largest number is 50 + 40 + 4 + 5 = 99.
  if (r.level % 3 == 0) {
    n += 5 * r.coin();
  } else {
    n += u;
    if (r.level % 3 == 2) n += 5;
  }
  r.set(answer, n);
}

// b: guess the number on the line.
void lineGuess(Rules& r) {
  const int s = r.level <= 6 ? r.level - 1 : r.level;
  // The step of the line: 2, 5, 10 for levels 1 to 3 and again for 4 to 6, then 5 and 10 for
  // levels 7 and 8. Level 7 keeps s = 7, and 7 % 3 = 1 gives 5.
  r.set(operand2, s % 3 == 0 ? 2 : (s % 3) * 5);
  const int base = ((r.level - 1) / 3) * 30 + 10;
  // Redrawn while the number falls on a step of the line or equals operand1, so the answer differs
  // from the number held there. The ranges are 10 to 40, 40 to 70 and 70 to 100.
  do {
    r.set(answer, r.draw(0, base, base + 30));
  } while (r[answer] % r[operand2] == 0 || r[answer] == r[operand1]);
}

// c: split a whole in the template.
void templateSplit(Rules& r) {
  if (r.level <= 2) {
    r.set(operand1, r.level == 1 ? r.draw(0, 4, 7) : r.draw(0, 6, 9));
    // The part may be as large as the whole, so the other part, and with it the answer, can be 0.
    r.set(operand2, 1 + r.rnd(r[operand1]));
    r.set(answer, r[operand1] - r[operand2]);
  } else if (r.level <= 5) {
    r.set(operand2, r.draw(0, 2, 9));
    r.set(operand1, r.level + 7);
    r.set(answer, r[operand1] - r[operand2]);
  } else {
    const int w = 2 * (r.level - 6) + 11;
    // Repeats until the remainder is a single digit. At level 8 the whole runs from 15 to 18, and
    // 18 passes just with the part 9.
    do {
      r.set(operand1, r.draw(0, w, w + 3));
      r.set(operand2, r.draw(1, 2, 9));
      r.set(answer, r[operand1] - r[operand2]);
    } while (r[answer] >= 10);
  }
  // Either part may be the one asked. Since sign1 is equals and sign2 plus, the line reads
  // operand1 = part + part and stays true after the swap.
  if (r.coin() == 0) r.swap(answer, operand2);
  if (r.level <= 2) r.set(variant, r.level);
  r.set(sign1, symbol::equals);
  r.set(sign2, symbol::plus);
}

// e: a number on the hundred field.
void fieldNumber(Rules& r) {
  switch (r.level) {
    case 1: r.set(answer, r.draw(0, 10, 20, 10) + r.draw(1, 2, 10)); break;
    case 2: r.set(answer, r.draw(0, 20, 50, 10) + r.draw(1, 2, 10)); break;
    case 3: r.set(answer, r.draw(0, 30, 90, 10) + r.draw(1, 2, 10)); break;
    case 4: r.set(answer, r.draw(0, 1, 30)); break;
    case 5:
    case 7: r.set(answer, r.draw(0, 20, 60)); break;
    default: r.set(answer, r.draw(0, 40, 100)); break;
  }
}

// f, m, p: adding and taking away. sign is 2 or 3 for f and m, 0 for p (either).
void addOrTakeAway(Rules& r, int sign) {
  const int total = r.level <= 4 ? r.draw(0, 5, 10) : r.draw(0, 11, 18);
  // Splits the total into two digits from 1 to 9. A total of 18 leaves just 9 + 9, so this may
  // take several tries.
  do {
    r.set(operand1, 1 + r.rnd(9));
    r.set(operand2, total - r[operand1]);
  } while (r[operand2] <= 0 || r[operand2] > 9);

  int tens = 0, a = 0, b = 0;
  const int within = r.level % 4;  // 1, 2, 3, 0 for levels 1-4 and again for 5-8
  if (within == 3 || within == 0) {
    tens = r.draw(1, 3, 8);
    // Splits the tens into a larger or equal part a and a part b of at least 1. For 3 tens that is
    // 2 and 1, which become 20 and 10.
    do {
      a = 2 + r.rnd(tens - 1);
      b = tens - a;
    } while (a < b || b <= 0);
    tens *= 10;
    a *= 10;
    b *= 10;
  }
  switch (within) {
    case 2:
      r.add(operand1, 10);
      if (r.coin() == 0) r.add(operand2, 10);
      break;
    case 3: {
      r.add(operand1, tens);
      // The coin is tossed before the size is looked at, so the number of random numbers used does
      // not depend on operand1. The bound of 80 keeps the sum under 100: 79 + 19 = 98.
      const bool alsoTen = r.coin() == 0;
      if (alsoTen && r[operand1] < 80) r.add(operand2, 10);
      break;
    }
    case 0:
      r.add(operand1, a);
      r.add(operand2, b);
      break;
    default: break;
  }

  r.set(answer, r[operand1] + r[operand2]);
  r.set(sign2, symbol::equals);
  const int drawn = symbol::plus + r.coin();
  r.set(sign1, sign != 0 ? sign : drawn);
  // The sum is turned round for taking away: 7 + 5 = 12 becomes 12 - 5 with answer 7, so the
  // result cannot be negative. For adding, a coin decides which addend comes first.
  if (r[sign1] == symbol::minus) {
    r.swap(answer, operand1);
  } else if (r.coin() == 1) {
    r.swap(operand1, operand2);
  }
  const bool firstLarger = r[operand1] >= r[operand2];
  r.set(extra1, firstLarger ? r[operand1] : r[operand2]);
  r.set(extra2, firstLarger ? r[operand2] : r[operand1]);
}

// h: move along the number line.
void lineMove(Rules& r) {
  r.set(operand2, r.level <= 2 ? 3 : r.level <= 5 ? 5 : 10);
  // Each level has its own stretch of 30, from 10 to 40 at level 1 up to 220 to 250 at level 8.
  const int base = (r.level - 1) * 30 + 10;
  // The target must lie more than 5 from operand1 and not on a multiple of the step.
  do {
    r.set(answer, r.draw(0, base, base + 30));
  } while (std::abs(r[answer] - r[operand1]) <= 5 || r[answer] % r[operand2] == 0);
}

// i: loading into (variant 1) and out of (variant 2) the car.
void carLoad(Rules& r) {
  // Levels 2 and 5 fix unloading and levels 1, 4 and 7 loading; levels 3, 6 and 8 keep the variant
  // tossed in generateProblem.
  if (r.level == 2 || r.level == 5) {
    r.set(variant, 2);
  } else if (r.level % 3 == 1) {
    r.set(variant, 1);
  }
  const int units = r.draw(0, 4, 9);
  const int someUnits = 1 + r.rnd(units);
  int tens = r.draw(1, 5, 8);
  int someTens = 1 + r.rnd(tens);
  tens *= 10;
  someTens *= 10;
  if (r.level <= 3) {
    // Tens of 50 to 80 become 10 to 40, so taking away 10 or the units cannot go below 0.
    r.set(operand1, tens - 40 + units);
    r.set(operand2, r.rnd(3) == 0 ? 10 : units);
  } else if (r.level <= 6) {
    r.set(operand1, tens + units);
    r.set(operand2, r.rnd(3) == 0 ? someUnits + 10 : someTens);
  } else {
    r.set(operand1, tens + units);
    r.set(operand2, someTens + someUnits);
  }
  r.set(answer, r[operand1] - r[operand2]);
  // Built as whole - part = rest; for loading the rest becomes the start and the whole the answer.
  // 47 - 10 = 37 turns into 37 + 10 = 47.
  if (r[variant] == 1) r.swap(operand1, answer);
}

// j, o, r: a table product; r asks the share instead.
void tableProduct(Rules& r, bool sharing) {
  // Must come before operand1 is overwritten below. For sharing, operand1 was the previous
  // product.
  r.set(operand3, r[operand1]);
  int table = r.draw(0, 3, 5);
  if (r.level <= 2) {
    // The draw of 3 to 5 is mapped to the tables of the level: 2, 5, 10 for levels 1 and 2; 3, 4,
    // 5 for 3 and 4; 4, 6, 9 for 5 and 6; 7, 8, 9 above. List 0 thus keeps one range at every
    // level.
    if (table == 4) table = 10;
    if (table == 3) table = 2;
  } else if (r.level <= 4) {
    // tables 3, 4, 5 as drawn
  } else if (r.level <= 6) {
    table += 1;
    if (table == 5) table = 9;
  } else {
    table += 4;
  }
  r.set(operand2, table);
  // Odd levels multiply by 2 to 5, even levels by 6 to 9.
  r.set(operand1, r.draw(1, 2, 5) + (r.level % 2 == 0 ? 4 : 0));
  r.set(answer, r[operand2] * r[operand1]);
  r.set(sign2, symbol::equals);
  if (sharing) {
    // 7 x 6 = 42 becomes 42 shared by 7 with answer 6, so the division comes out whole.
    r.swap(answer, operand1);
    r.set(sign1, symbol::dividedBy);
  } else {
    r.set(sign1, symbol::times);
  }
}

// k: flash splitting.
void flashSplit(Rules& r) {
  const int l = r.level;
  if (l == 1 || l == 4 || l == 5) {
    r.set(operand1, r.draw(0, 5, 9));
    r.set(operand2, 1 + r.rnd(r[operand1] - 1));
    r.set(answer, r[operand1] - r[operand2]);
  } else if (l == 2 || l == 3) {
    r.set(operand2, r.draw(0, 2, 9));
    r.set(answer, 10 - r[operand2]);
    r.set(operand1, 10);
  } else {
    do {
      r.set(operand1, r.draw(0, 11, 19));
      r.set(operand2, r.draw(1, 2, 9));
      r.set(answer, r[operand1] - r[operand2]);
    } while (r[answer] >= 10);
  }
  // The tens are added after the split, so the units still fit. At level 8, 15 = 8 + 7 first
  // becomes 25 = 18 + 7 and then 35 = 18 + 17.
  if (l == 4 || l == 5 || l == 7 || l == 8) {
    r.add(operand1, 10);
    r.add(operand2, 10);
  }
  if (l == 3 || l == 5 || l == 8) {
    r.add(operand1, 10);
    r.add(answer, 10);
  }
  if (r.coin() == 0) r.swap(answer, operand2);
  if (l <= 2) r.set(variant, l);
  r.set(sign1, symbol::equals);
  r.set(sign2, symbol::plus);
}

// l: super-fast adding and taking away.
void fastAddOrTakeAway(Rules& r) {
  r.set(answer, r.draw(0, 10, 20));
  // operand1 stays below the total, so operand2 is at least 1. In variant 2 the swap makes 5 + 9 =
  // 14 into 14 - 9 = 5, and an operand1 of 0 becomes an answer of 0.
  r.set(operand1, r.rnd(r[answer]));
  r.set(operand2, r[answer] - r[operand1]);
  r.set(sign2, symbol::equals);
  if (r[variant] == 2) {
    r.swap(answer, operand1);
    r.set(sign1, symbol::minus);
  } else {
    r.set(sign1, symbol::plus);
  }
}

// n: estimate on the line: multiples of 5 at odd levels, others at even levels.
void lineEstimate(Rules& r) {
  int n = r.draw(0, 5, 95, 5);
  if (r.level % 2 == 0) n += r.draw(1, 1, 4);
  r.set(answer, n);
}

// u: hearts in a rectangle, the product within the level's limits.
void heartsProduct(Rules& r) {
  // Indexed by level, entry 0 unused. The lower limit is excluded and the upper one included:
  // level 1 allows products from 4 to 12.
  static constexpr std::array<std::pair<int, int>, 9> limits = {
      {{0, 0}, {3, 12}, {8, 16}, {14, 21}, {19, 28}, {25, 36}, {30, 45}, {40, 55}, {45, 100}}};
  const auto [low, high] = limits[r.level];
  do {
    r.set(operand1, r.draw(0, 2, 9));
    r.set(operand2, r.draw(1, 2, 9));
    r.set(answer, r[operand2] * r[operand1]);
  } while (r[answer] <= low || r[answer] > high || r[answer] == r[previousAnswer]);
}

// v: car splitting.
void carSplit(Rules& r) {
  int tens = r.draw(0, 3, 9);
  // At least two tens stay behind. With someTens and another 5 taken off, as at levels 5 and 8,
  // the rest is still 15 or more.
  int someTens = 1 + r.rnd(tens - 2);
  tens *= 10;
  someTens *= 10;
  const int units = r.draw(1, 3, 9);
  const int someUnits = 1 + r.rnd(units - 2);
  int whole = 0, part = 0;
  switch (r.level) {
    case 1: whole = tens, part = someTens; break;
    case 2: whole = tens + units, part = units; break;
    case 3: whole = tens, part = units; break;
    case 4: whole = tens + units, part = units + someTens; break;
    case 5: whole = tens, part = someTens + 5; break;
    case 6: whole = tens + units, part = someUnits + 10; break;
    case 7: whole = tens + units, part = someUnits + someTens; break;
    default: whole = tens + units, part = units + someTens + 5; break;
  }
  r.set(operand1, whole);
  r.set(operand2, part);
  // Above level 3 about one problem in three is replaced by a doubling. At level 4 the half is 11
  // to 15, so 13 gives 26 = 13 + 13.
  if (r.level > 3 && r.rnd(3) == 0) {
    r.set(operand2, r.draw(2, r.level + 7, r.level + 11));
    r.set(operand1, 2 * r[operand2]);
  }
  r.set(answer, r[operand1] - r[operand2]);
  // The swap follows the subtraction and changes just which part is asked; whole = part + part
  // still holds.
  if (r[variant] == 2) r.swap(answer, operand2);
  r.set(sign1, symbol::equals);
  r.set(sign2, symbol::plus);
}

// w: three in the lift; the two riders of the last problem stay.
void liftRiders(Rules& r) {
  // The riders move up a slot, oldest first; the other order would copy the newest number into
  // both slots.
  r.set(operand3, r[operand2]);
  r.set(operand2, r[operand1]);
  const int l = r.level;
  if (l == 4 || l == 5 || l == 6 || l == 8) {
    r.set(operand1, r.draw(0, 30, 90, 10));
    // The newcomer makes a hundred with the tens of one of the others.
    if (r[operand2] / 10 + r[operand3] / 10 != 10)
      r.set(operand1, 100 - 10 * (r[operand2 + r.coin()] / 10));
  } else {
    r.set(operand1, r.draw(0, 10, 40, 10));
  }
  const int a = r[operand3] % 10, b = r[operand2] % 10;
  // The newcomer gets units depending on the two who stay. At levels 2 and 5 both must be round,
  // so one rider's units are not joined by more; at the other levels one round rider is enough.
  // Levels 1 and 4 add none.
  if (l == 2 || l == 5) {
    if (a == 0 && b == 0) r.add(operand1, 2 + r.rnd(8));
  } else if (l == 3 || l == 6) {
    if (a == 0 || b == 0) r.add(operand1, 2 + r.rnd(4));
  } else if (l == 7 || l == 8) {
    if (a == 0 || b == 0) r.add(operand1, 5 + r.rnd(4));
  }
  r.set(answer, r[operand2] + r[operand1] + r[operand3]);
}

// x: the monkey's number walks on from the previous answer.
void monkeyWalk(Rules& r) {
  const int from = r[previousAnswer];
  const int c = from % 10;
  int v = r[variant];
  int d = 0;
  switch (r.level) {
    case 1:
    case 3:
      // The jump stays within the ten: units 0 to 4 go up by 2 to 5, units 5 to 9 go down by as
      // much. A jump of 1 is exchanged for 10 or 20.
      d = 1 + r.rnd(5);
      v = c < 5 ? 1 : 2;
      if (d == 1) d = 10 * (1 + r.coin());
      if (r.level == 3) d += 10;
      break;
    case 2:
    case 4:
      if (c < 5) {
        v = 1;
        // Going up, the units reach at most 10: from 3 the jump is 4 to 7. Going down, it is 4 to
        // c - 1, so from units 5 it is 4, which becomes a jump of tens below.
        d = 4 + r.rnd(7 - c);
      } else {
        v = 2;
        d = static_cast<int>(std::floor((c - 4) * r.random() + 4));
      }
      if (d == 4) d = 10 * (1 + r.coin());
      if (r.level == 4) d += 10;
      break;
    case 5:
    case 6:
    case 7:
      // From units 0 and 1 (adding) or 9 (taking away) the jump comes out as 10: it is
      // replaced by a jump forwards that does not cross.
      d = v == 1 ? (11 - c) + r.rnd(c - 1) : c + r.rnd(9 - c) + 1;
      if (d == 10) {
        d = 5 + r.rnd(5);
        v = 1;
      }
      if (r.level > 5) d += 10;
      if (r.level == 7) d += 10 * r.rnd(3);
      break;
    default: {
      int room = 0;
      if (from < 50) {
        room = 50 - from;
        v = 1;
      } else {
        room = from - 50;
        v = 2;
      }
      // A long jump to the other side of 50: from 30 it is 48 to 67, landing on 78 to 97.
      d = 48 + r.rnd(room);
      break;
    }
  }
  // A walk that would leave the field goes the other way.
  if (v == 2) {
    if (from - d < 1) {
      r.set(answer, from + d);
      v = 1;
    } else {
      r.set(answer, from - d);
    }
  } else {
    if (from + d > 100) {
      r.set(answer, from - d);
      v = 2;
    } else {
      r.set(answer, from + d);
    }
  }
  // Stored after the turn above, so the variant agrees with the direction really taken.
  r.set(variant, v);
}

// y: two sums with the same result, one operand asked.
void doubleSum(Rules& r) {
  r.set(sign1, symbol::plus);
  r.set(sign2, symbol::equals);
  r.set(sign3, symbol::plus);
  // The variant is twice the place of the asked operand: 2, 4, 6, 8 for operand1 to operand4.
  // Level 1 keeps 8, the last one.
  r.set(variant, 8);
  switch (r.level) {
    case 1: break;
    case 2:
      if (r.rnd(3) > 0) r.set(variant, 4);
      break;
    case 3: r.set(variant, 2 + 4 * r.coin()); break;
    case 4:
      r.set(r.coin() == 0 ? sign1 : sign3, symbol::minus);
      // One sum adds and the other takes away. The asked operand is put in the sum that adds: 6 or
      // 8 when that is the second, otherwise 2 or 4.
      r.set(variant, 2 * (1 + r.coin()) + (r[sign3] == symbol::plus ? 4 : 0));
      break;
    case 5:
      r.set(r.coin() == 0 ? sign1 : sign3, symbol::minus);
      // Here the number taken away is asked, in whichever sum has the minus.
      r.set(variant, r[sign1] == symbol::minus ? 4 : 8);
      break;
    case 6:
      r.set(sign1, symbol::minus);
      r.set(sign3, symbol::minus);
      r.set(variant, r.coin() == 0 ? 4 : 8);
      break;
    case 7:
      r.set(sign3, symbol::minus);
      if (r.coin() == 1) {
        r.swap(sign3, sign1);
        r.set(variant, 4 + 2 * r.coin());
      } else {
        r.set(variant, 2 + 6 * r.coin());
      }
      break;
    default:
      r.set(sign3, symbol::minus);
      // Half of the problems have two minus signs, a quarter a minus in the first sum and a
      // quarter in the second. The first operand of a sum is asked.
      if (r.coin() == 0) {
        r.set(sign1, symbol::minus);
      } else if (r.coin() == 0) {
        r.swap(sign3, sign1);
      }
      r.set(variant, 2 + 4 * r.coin());
      break;
  }
  const int total = r.level <= 3 ? r.draw(1, 10, 20) : r.draw(1, 6, 10) + r.level - 4;
  r.set(extra1, total);
  // One sum from its split: a + (total - a) or (a + total) - a.
  auto fill = [&](int sign, int first, int second, int split) {
    if (r[sign] == symbol::plus) {
      r.set(first, split);
      r.set(second, total - split);
    } else {
      r.set(first, split + total);
      r.set(second, split);
    }
  };
  int x = 0, y = 0;
  // Refuses equal splits and mirrored ones, such as 5 + 7 beside 7 + 5. The limit of 26 matters
  // for a minus with total 14, where a split of 12 would give 26.
  do {
    x = r.rnd(total);
    y = r.rnd(total);
    fill(sign1, operand1, operand2, x);
    fill(sign3, operand3, operand4, y);
  } while (y == x || total - x == y || r[operand1] >= 26 || r[operand3] >= 26);
  // Slot variant / 2 + 3: variant 2 reads slot 4 (operand1), variant 8 slot 7 (operand4).
  r.set(answer, r[r[variant] / 2 + 3]);
}

// z: super-fast times; a factor 2 becomes 0.
void fastTimes(Rules& r) {
  r.set(operand1, r.draw(0, 2, 10));
  r.set(operand2, r.draw(1, 2, 10));
  if (r[operand1] == 2) r.set(operand1, 0);
  if (r[operand2] == 2) r.set(operand2, 0);
  r.set(answer, r[operand2] * r[operand1]);
  r.set(sign1, symbol::times);
  r.set(sign2, symbol::equals);
}

}  // namespace

// The order matters: a waiting event goes out before it is replaced at the end, and the old answer
// is saved before a rule overwrites it.
void generateProblem(GameContext& ctx) {
  ProblemState& p = ctx.problem;
  traceProblemShown(ctx.dev, p);
  // An answer of 0 is passed on as 1, which keeps the monkey's walk starting inside its field of 1
  // to 100.
  if (p[slot::answer] == 0) p[slot::answer] = 1;
  p[slot::previousAnswer] = p[slot::answer];
  p[slot::variant] = static_cast<std::int16_t>(1 + randomBelow(ctx, 2));

  const int game = ctx.game.currentGame;
  Rules r(ctx, std::clamp<int>(ctx.game.currentLevel, 1, 8));
  switch (game) {
    case games::a:
    case games::d:
    case games::g: blockCount(r); break;
    case games::b: lineGuess(r); break;
    case games::c: templateSplit(r); break;
    case games::e: fieldNumber(r); break;
    case games::f: addOrTakeAway(r, symbol::plus); break;
    case games::m: addOrTakeAway(r, symbol::minus); break;
    case games::p: addOrTakeAway(r, 0); break;
    case games::h: lineMove(r); break;
    case games::i: carLoad(r); break;
    case games::j:
    case games::o: tableProduct(r, false); break;
    case games::r: tableProduct(r, true); break;
    case games::k: flashSplit(r); break;
    case games::l: fastAddOrTakeAway(r); break;
    case games::n: lineEstimate(r); break;
    case games::u: heartsProduct(r); break;
    case games::v: carSplit(r); break;
    case games::w: liftRiders(r); break;
    case games::x: monkeyWalk(r); break;
    case games::y: doubleSum(r); break;
    case games::z: fastTimes(r); break;
    default: break;  // q, t: their games make their own problems
  }

  const GameState& g = ctx.game;
  // A copy, so later changes to the slots by a game do not alter the trace. It records
  // currentLevel as it stands, not the clamped level.
  p.untraced = ProblemEvent{g.currentGame, g.currentLevel, g.rightStreak, g.wrongStreak, p.slots};
}

void traceProblemShown(device::Device& dev, ProblemState& problem) {
  if (!problem.untraced) return;
  traceProblem(dev, *problem.untraced);
  // Cleared after writing, so a second call for the same problem writes nothing.
  problem.untraced.reset();
}

}  // namespace tov
