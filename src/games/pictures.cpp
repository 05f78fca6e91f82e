/*
 * Draws the picture that goes with a problem and the two stages of help after it, one set of
 * routines for each game letter. The entry points drawProblemScene, firstHelp and secondHelp
 * choose by currentGame and leave the standard window set. Numbers come from the problem slots,
 * and several scenes and first helps also write slots, such as the origin of a grid, that a later
 * help reads back, so the order scene, first help, second help matters. The stage's pictures 1 and
 * 2 are shared scratch storage that one routine after another overwrites. Many pictures are drawn
 * while their colours look alike and are then revealed by a palette change.
 */
#include "games/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "figures/pauses.h"
#include "text/text.h"
#include "figures/figures.h"
#include "games/catalogue.h"
#include "games/number_line.h"
#include "games/problem.h"
#include "games/sums.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The games these rules name, by letter.
using games::b, games::c, games::d, games::f, games::g, games::i, games::j, games::m, games::n,
    games::o, games::p, games::r, games::u, games::v, games::w, games::y;

using device::LineStyle;

void wait(GameContext& ctx, double seconds) { ctx.dev.delaySeconds(seconds); }
// After this call coordinates count in screen pixels. Code that goes on in the standard
// coordinates has to call setStandardWindow first.
void pixelWindow(GameContext& ctx) { ctx.screen().setWindow(0, 0, 640, 350, true); }
// Gives a reference into the problem, so an assignment through it outlives the picture and can be
// read by a later help. Slots hold 16 bits, hence the casts where they are written.
std::int16_t& slotOf(GameContext& ctx, int s) { return ctx.problem[s]; }
int slotValue(const GameContext& ctx, int s) { return ctx.problem[s]; }
// Changing an attribute's colour also recolours the pixels already on the screen in that
// attribute. The scenes use this to hide a drawing while it is built and to show it in one go.
void palette(GameContext& ctx, std::initializer_list<std::pair<int, int>> entries) {
  for (const auto& [attribute, colour] : entries) ctx.screen().setPalette(attribute, colour);
}
void line(GameContext& ctx, double x1, double y1, double x2, double y2, int colour) {
  ctx.screen().drawLine(x1, y1, x2, y2, colour);
}
void box(GameContext& ctx, double x1, double y1, double x2, double y2, int colour) {
  ctx.screen().drawLine(x1, y1, x2, y2, colour, LineStyle::Box);
}
// The question strip as the question clears it. Pictures that take their time clear it first,
// so that the last answer and its praise do not stand under the next picture.
void clearQuestionStrip(GameContext& ctx) {
  // The strip's colour is read from a point inside it, so the routine fits whatever background is
  // in use. A negative reading counts as no colour and becomes 0.
  const int back = ctx.screen().pixelAt(10, 1250);
  filledBox(ctx.screen(), 0, 1105, 1320, 1260, back < 0 ? 0 : back);
}
// The numbers first and last count blocks within one tower, so a call can draw just a part of it:
// panSecondHelp draws the blocks 7 to 9 over a tower that already stands.
void blocks(GameContext& ctx, int first, int last, int x0, int y0, int size, int face, int light,
            int dark, int gap) {
  if (last < 1 || first < 1) return;  // no tower to draw
  // The bag, the car and the lift show the loose units six to nine half a block higher.
  const int game = ctx.game.currentGame;
  const bool raised = game == games::g || game == games::i || game == games::w;
  drawBlocks(ctx.stage, first, last, x0, y0, size, face, light, dark, gap, raised);
}

// ------------------------------------------------------------------ block help (f, m, p)
//
// Towers of size 16 in the pixel window: a block 16 wide and 12 high, columns 19 apart with 4
// more before the sixth, the loose units one column further than the next column would be.

constexpr int kPitch = 19;

// The index starts at 0. Index 4 lies at x0 + 76 and index 5 at x0 + 99, because the extra 4 comes
// in there.
int columnX(int x0, int index) { return x0 + kPitch * index + (index >= 5 ? 4 : 0); }
// With 3 tens the columns stand at x0, x0 + 19 and x0 + 38, and the loose units at x0 + 76. The
// free column at x0 + 57 is where a new ten can come.
int unitsX(int x0, int tens) { return x0 + kPitch * (tens + 1) + (tens >= 5 ? 4 : 0); }

// Moves the pixel rectangle (x, y)-(x + w, y + h) to a new top-left corner, 25 pixels in x and
// 15 in y a step, restoring what it passes over.
void moveRectangle(GameContext& ctx, int x, int y, int w, int h, int toX, int toY) {
  auto& s = ctx.screen();
  auto& figure = ctx.stage.pictures[1];
  auto& background = ctx.stage.pictures[2];
  // The figure is taken before its place is wiped and the background after it. Background
  // therefore holds the erased ground, and putting it back in the first step does not bring the
  // figure back.
  s.capturePicture(x, y, x + w, y + h, figure);
  s.drawLine(x, y, x + w, y + h, ctx.stage.eraseColour, LineStyle::FilledBox);
  s.capturePicture(x, y, x + w + 1, y + h + 1, background);
  // A coordinate nearer to its target than one step jumps onto it, so neither passes it and the
  // loop below ends. From 190 to 220 with step 25, x goes to 215 and then to 220.
  auto towards = [](int from, int to, int step) {
    if (std::abs(to - from) < step) return to;
    return from + (to > from ? step : -step);
  };
  // The loop would not run here, and the figure has already been erased, so it is put back by
  // hand.
  if (x == toX && y == toY) {
    s.placePicture(x, y, figure);
    return;
  }
  while (x != toX || y != toY) {
    const int nx = towards(x, toX, 25), ny = towards(y, toY, 15);
    // The old place is restored before the new one is captured. The two overlap when the step is
    // smaller than the figure, and the other order would store parts of the figure as background.
    s.placePicture(x, y, background);
    s.capturePicture(nx, ny, nx + w + 1, ny + h + 1, background);
    s.placePicture(nx, ny, figure);
    animationPause(ctx.stage);
    x = nx;
    y = ny;
  }
}

// Slides a captured column one pixel a step; the rectangle reaches beyond the column on the
// side it leaves, so each step wipes the trail of the last.
void slideColumn(GameContext& ctx, int x1, int y1, int x2, int y2, int distance) {
  auto& s = ctx.screen();
  auto& column = ctx.stage.pictures[1];
  s.capturePicture(x1, y1, x2, y2, column);
  // The sign of distance gives the direction, negative being left. A distance of 0 makes no step
  // and leaves the column where it stands.
  const int step = distance > 0 ? 1 : -1;
  for (int k = 1; k <= std::abs(distance); ++k) s.placePicture(x1 + step * k, y1, column);
}

// Gives a stack that has lost its upper blocks a new light edge, 16 pixels further to the right
// than x.
void lightTop(GameContext& ctx, int x, int y) { line(ctx, x, y, x + 16, y, 15); }

// Brings the smaller tower, at the upper right, down to the larger one at the lower left: first
// the tens, then the loose units. For 27 + 15 the seven units step aside, the ten takes the freed
// column, three of the five units complete a ten and two remain, giving 42. It expects the towers
// exactly where sumFirstHelp drew them.
void addingBlockHelp(GameContext& ctx) {
  const int larger = slotValue(ctx, slot::extra1), smaller = slotValue(ctx, slot::extra2);
  const int largerTens = larger / 10, v = larger % 10;
  const int smallerTens = smaller / 10, u = smaller % 10;
  constexpr int lx = 190, sx = 360;
  for (int ten = 0; ten < smallerTens; ++ten) {
    const int tensNow = largerTens + ten;
    const int ux = unitsX(lx, tensNow);
    // The loose units make room before the ten arrives. They normally move 19 pixels, but 23 when
    // the number of tens goes from four to five, because unitsX adds its extra 4 from there.
    slideColumn(ctx, ux - 4, 180, ux + 18, 300, unitsX(lx, tensNow + 1) - ux);
    moveRectangle(ctx, columnX(sx, ten), 26, 17, 124, columnX(lx, tensNow), 176);
  }
  wait(ctx, 1);
  const int tens = largerTens + smallerTens;
  const int ux = unitsX(lx, tens), smallUnitsX = unitsX(sx, smallerTens);
  const int sum = u + v;
  // More than ten units are moved in two parts so that the child sees the ten being filled. With v
  // = 7 and u = 5, filling is 3 and rest is 2. A sum of exactly ten needs no split and takes the
  // other branch.
  if (sum > 10) {
    const int filling = 10 - v, rest = sum - 10;
    // The blocks come off the top of the small stack and land at y 180, the top of a full ten
    // standing on 300, since 300 - 10 * 12 = 180.
    moveRectangle(ctx, smallUnitsX, 150 - 12 * u, 16, 12 * filling, ux, 180);
    lightTop(ctx, smallUnitsX, 150 - 12 * rest);
    wait(ctx, 1);
    moveRectangle(ctx, smallUnitsX, 150 - 12 * rest, 16, 12 * rest, ux + kPitch, 300 - 12 * rest);
  } else if (u > 0) {
    moveRectangle(ctx, smallUnitsX, 150 - 12 * u, 16, 12 * u, ux, 300 - 12 * sum);
  }
  // A full ten moves into line with the other tens.
  if (sum >= 10) slideColumn(ctx, ux, 170, ux + 18, 300, -kPitch);
}

// Moves the number to be taken away out of the upper tower to the lower right, tens first. For 42
// - 15 one ten goes, then the two loose units, then three blocks from a broken ten; the seven left
// of it move aside as loose units, leaving 27. The taken number must not be larger than the whole,
// or there would be no column left to take from.
void takingAwayBlockHelp(GameContext& ctx) {
  auto& s = ctx.screen();
  const int whole = slotValue(ctx, slot::operand1), taken = slotValue(ctx, slot::operand2);
  const int wholeTens = whole / 10, u = whole % 10;
  const int takenTens = taken / 10, v = taken % 10;
  constexpr int wx = 65, tx = 369;
  for (int ten = 0; ten < takenTens; ++ten) {
    const int tensNow = wholeTens - ten;
    const int lastColumn = columnX(wx, tensNow - 1);
    moveRectangle(ctx, lastColumn, 26, 17, 124, columnX(tx, ten), 176);
    const int ux = unitsX(wx, tensNow);
    // Closes the gap behind the ten that left. The distance is -19 as a rule and -23 when the
    // fifth ten goes, since the extra 4 pixels before the sixth column disappear with it.
    slideColumn(ctx, ux, 30, ux + 32, 150, lastColumn + kPitch - ux);
  }
  wait(ctx, 1);
  const int tens = wholeTens - takenTens;
  const int ux = unitsX(wx, tens);
  const int takenUnitsX = columnX(tx, takenTens) + kPitch;
  if (v <= u) {
    // The v blocks come off the top of the loose units, so the u - v that stay keep their place on
    // the ground line and need only a new top edge.
    if (v > 0) moveRectangle(ctx, ux, 150 - 12 * u, 16, 12 * v, takenUnitsX, 300 - 12 * v);
    if (v > 0 && u > v) lightTop(ctx, ux, 150 - 12 * (u - v));
  } else {
    // Not enough loose units: a ten is broken.
    if (u > 0) {
      // The loose units go first and form the bottom of the taken stack. The blocks of the broken
      // ten are put on top of them afterwards, which is why that move ends at 300 - 12 * v.
      moveRectangle(ctx, ux, 150 - 12 * u, 16, 12 * u, takenUnitsX, 300 - 12 * u);
      wait(ctx, 0.5);
    }
    const int lastColumn = columnX(wx, tens - 1);
    const int broken = v - u;
    // Of the last ten only the upper v - u blocks leave. For 42 - 15 that is 5 - 2 = 3 blocks, 36
    // pixels, and the new top edge comes at 30 + 36 = 66.
    moveRectangle(ctx, lastColumn, 30, 16, 12 * broken, takenUnitsX, 300 - 12 * v);
    lightTop(ctx, lastColumn, 30 + 12 * broken);
    slideColumn(ctx, lastColumn - 1, 30, lastColumn + 17, 150, kPitch);
  }
  wait(ctx, 1);
  // The curtain wipes out what was taken away.
  const int curtain = std::max(0, s.pixelAt(400, 152));
  // Moves from right to left: the column at x - 1 gets the bright colour, eight higher, and the
  // next step covers it with the curtain's own, so a bright edge runs ahead. Only the lower half
  // from x 345 on is wiped; what is left of the whole stands in the upper half and stays.
  for (int x = 640; x >= 345; --x) {
    line(ctx, x - 1, 154, x - 1, 300, 8 + curtain);
    line(ctx, x, 155, x, 300, curtain);
    machinePause(ctx.stage, 2);
  }
  ctx.dev.playTone(50, 1);
}

// Moves the blocks that sumFirstHelp left on the screen and draws no towers itself, so that help
// must have run before. The erase colour has to match the black ground, because moveRectangle
// fills the place a piece leaves with it.
void blockHelp(GameContext& ctx) {
  pixelWindow(ctx);
  ctx.stage.eraseColour = 0;
  if (slotValue(ctx, slot::sign1) == symbol::minus)
    takingAwayBlockHelp(ctx);
  else
    addingBlockHelp(ctx);
  setStandardWindow(ctx.screen());
}

// Draws the sum as towers, at the coordinates from which blockHelp later moves them. Taking away
// shows just the whole, with the lower right fenced off for what is taken; adding shows both
// numbers, the larger at the lower left and the smaller at the upper right.
void sumFirstHelp(GameContext& ctx) {
  auto& s = ctx.screen();
  // These are the same two colours that sumScene gives its horizontal bands for this streak, so
  // the dividing bar joins them without a break in colour.
  const int stripe = 1 + ctx.game.rightStreak, edge = 9 + ctx.game.rightStreak;
  if (slotValue(ctx, slot::sign1) == symbol::minus) {
    s.drawLine(694, 560, 702, 1086, stripe, LineStyle::FilledBox);
    box(ctx, 694, 560, 702, 1086, edge);
    blocks(ctx, 1, slotValue(ctx, slot::operand1), 65, 150, 16, 11, 15, 8, 19);
  } else {
    filledBox(ctx.screen(), -10, 556, 594, 564, 0);
    s.drawLine(594, 0, 602, 556, stripe, LineStyle::FilledBox);
    box(ctx, 594, 0, 602, 556, edge);
    blocks(ctx, 1, slotValue(ctx, slot::extra1), 190, 300, 16, 11, 15, 8, 19);
    blocks(ctx, 1, slotValue(ctx, slot::extra2), 360, 150, 16, 13, 15, 8, 19);
  }
}

void sumScene(GameContext& ctx) {
  const int streak = ctx.game.rightStreak;
  palette(ctx, {{0, 24}, {13, 52}});
  filledBox(ctx.screen(), -10, 0, 1400, 556, 0);
  filledBox(ctx.screen(), -10, 558, 1400, 1084, 0);
  // Draws the double band under each half, one in the bright and one in the plain colour of the
  // streak. The offsets differ because the lower band starts its plain part at 3 instead of 4.
  for (const int top : {556, 1086}) {
    filledBox(ctx.screen(), -10, top, 1320, top + 2, 9 + streak);
    filledBox(ctx.screen(), -10, top + (top == 556 ? 4 : 3), 1320, top + (top == 556 ? 8 : 7), 1 + streak);
  }
}

// ------------------------------------------------------------------ game c

constexpr int kCircles[3][2] = {{650, 389}, {485, 701}, {826, 701}};

void splittingScene(GameContext& ctx) {
  auto& s = ctx.screen();
  filledBox(ctx.screen(), 8, 830, 1300, 1080, 6);
  filledBox(ctx.screen(), 5, 35, 1305, 285, 6);
  // Each outline must be closed before the fill, which spreads from the centre until it meets
  // colour 11.
  for (const auto& [x, y] : kCircles) {
    s.drawCircle(x, y, 70, 11);
    s.paintArea(x, y, 1 + ctx.game.rightStreak, 11);
  }
}

// Puts the numbers in the circles and lays out as many objects as the whole number. The circles
// are first painted in the ground colour 6, which drawNumber gets as its last colour too.
void splittingFirstHelp(GameContext& ctx) {
  auto& s = ctx.screen();
  for (const auto& [x, y] : kCircles) s.paintArea(x, y, 6, 11);
  const int whole = slotValue(ctx, slot::operand1);
  // Variant 2 asks for the left part: the question mark then goes to x 149 and the known part to
  // 316. Otherwise the two change places.
  const bool askedLeft = slotValue(ctx, slot::variant) == 2;
  drawNumber(ctx, 1, whole, 0, 5, 230, 91, 15, 8, 6);
  drawNumber(ctx, 1, slotValue(ctx, slot::operand2), 0, 5, askedLeft ? 316 : 149, 180, 15, 8, 6);
  drawNumber(ctx, symbol::question, 0, 0, 5, askedLeft ? 149 : 316, 180, 12, 4, 6);
  static constexpr int kObjects[4] = {14, 17, 30, 31};
  static constexpr int kFills[3] = {10, 12, 14};
  const int figure = kObjects[randomBelow(ctx, 4)];
  const int fill = kFills[randomBelow(ctx, 3)];
  // The grid's origin is kept in extra1 and extra2, because splittingSecondHelp must pick the
  // objects up from the same cells. Fewer objects start further right: 3 at 450, 5 at 250 and 8 at
  // 50.
  slotOf(ctx, slot::extra1) = static_cast<std::int16_t>(whole < 4 ? 450 : whole <= 7 ? 250 : 50);
  slotOf(ctx, slot::extra2) = static_cast<std::int16_t>(whole > 10 ? -20 : 76);
  if (whole > 0)
    drawFigureRow(ctx.stage, figure, 1, whole, 1, 10, 10, 10, slotValue(ctx, slot::extra1),
                  slotValue(ctx, slot::extra2), 0, fill, 8);
}

// Moves the objects laid out by splittingFirstHelp to two groups under the circles, the first
// `left` of them to the left group and the others to the right.
void splittingSecondHelp(GameContext& ctx) {
  ctx.stage.eraseColour = 6;
  const int whole = slotValue(ctx, slot::operand1);
  const int left = slotValue(ctx, slot::variant) == 2 ? slotValue(ctx, slot::answer)
                                                      : slotValue(ctx, slot::operand2);
  const int x0 = slotValue(ctx, slot::extra1), y0 = slotValue(ctx, slot::extra2);
  // In the left group each five is filled backwards: objects 1 to 5 go to places 5 to 1, and 6 to
  // 10 to places 10 to 6. The right group counts forward from place 1, as k - left.
  for (int k = 1; k <= whole; ++k) {
    if (k <= left)
      moveFigure(ctx.stage, k, ((k - 1) / 5) * 10 + 6 - k, 10, 10, -40, 750, x0, y0, 5, 10, 0, 0);
    else
      moveFigure(ctx.stage, k, k - left, 10, 10, 680, 750, x0, y0, 5, 10, 0, 0);
  }
}

// ------------------------------------------------------------------ game d

int countingTensX(int tens) { return 420 - 35 * tens - 9 * (tens / 6); }

// Splits the answer into tens and units and keeps them in operand1 and operand2, where
// countingSecondHelp reads them. An answer of 47 gives 4 and 7.
void countingScene(GameContext& ctx) {
  const int answer = slotValue(ctx, slot::answer);
  slotOf(ctx, slot::operand2) = static_cast<std::int16_t>(answer % 10);
  slotOf(ctx, slot::operand1) = static_cast<std::int16_t>(answer / 10);
  filledBox(ctx.screen(), 109, 170, 1070, 970, 7);
  line(ctx, 109, 570, 1070, 570, 9);
  filledBox(ctx.screen(), 109, 985, 1070, 1260, 0);
  // These are the three colours of the blocks drawn next. With the same display colour for all
  // three, the edges between blocks cannot be seen until firstHelp gives them different ones.
  palette(ctx, {{2, 24}, {3, 24}, {5, 24}});
  // The more tens there are, the further left the tower begins: 47 starts at 420 - 140 = 280 and
  // 63 at 420 - 210 - 9 = 201.
  blocks(ctx, 1, answer, countingTensX(answer / 10), 265, 30, 5, 3, 2, 50);
}

// Names the parts under the picture, for 47 "4 tienen" and "7 lossen", with the singular for one.
// A part that is zero gets no label, and the panel between tens and units is drawn only when both
// are there.
void countingSecondHelp(GameContext& ctx) {
  auto& s = ctx.screen();
  const int tens = slotValue(ctx, slot::operand1), units = slotValue(ctx, slot::operand2);
  if (tens > 0 && units > 0) drawPanel(ctx.screen(), 880, 170, 910, 968, 0, 10, 8);
  if (tens > 0) {
    s.moveCursor(21, 40);
    s.printNumber(tens);
    s.printText(tens > 1 ? " tienen" : " tien");
  }
  if (units > 0) {
    s.moveCursor(21, 56);
    s.printNumber(units);
    s.printText(units > 1 ? " lossen" : " losse");
  }
}

// ------------------------------------------------------------------ game i: the car

// Pixel columns of the car picture and of the loading platform beside it.
constexpr int kCarLeft = 262, kCarTop = 79, kCarBottom = 286;
constexpr int kHingeX = 267, kHingeY = 221;

// Draws the gate as a bar of 44 by 4 turned about the hinge. Angle 0 stands upright and 90 lies
// flat to the left, towards the platform. The closing TA0 matters, since the turn would otherwise
// apply to later draw strings as well.
void tailgate(GameContext& ctx, int angle, int colour) {
  ctx.screen().drawString("BM" + std::to_string(kHingeX) + "," + std::to_string(kHingeY) +
                          " TA" + std::to_string(angle) + " C" + std::to_string(colour) +
                          " U44 L4 D44 R4 TA0");
}

// What lies behind the car: sky, the dark edge and the striped road, between two pixel columns.
void restoreStreet(GameContext& ctx, int x1, int x2) {
  auto& s = ctx.screen();
  x1 = std::max(x1, 0);
  x2 = std::min(x2, device::kScreenWidth - 1);
  if (x1 > x2) return;
  // The heights and the stripes are given in standard coordinates, so that window is needed for
  // the conversion. The lines themselves are drawn by pixel, and the pixel window is set again at
  // the end for changeCar.
  setStandardWindow(ctx.screen());
  const int skyBottom = s.toPixelY(990), roadTop = s.toPixelY(1000), roadBottom = s.toPixelY(1030);
  for (int x = x1; x <= x2; ++x) {
    const double logical = s.toLogicalX(x);
    // The stripes are 30 units wide in a cycle of three colours. The remainder is negative left of
    // -10, which is why 3 is added below: at -50 the floor is -2, the remainder -2 and the stripe
    // 1.
    const int stripe = static_cast<int>(std::floor((logical + 10) / 30)) % 3;
    s.pixelLine(x, kCarTop, x, skyBottom, 7);
    s.pixelLine(x, skyBottom + 1, x, kCarBottom, 0);
    s.pixelLine(x, roadTop, x, roadBottom, 3 + (stripe < 0 ? stripe + 3 : stripe));
  }
  pixelWindow(ctx);
}

// The car drives off to the right and an empty one comes in from the left to the platform.
void changeCar(GameContext& ctx) {
  auto& s = ctx.screen();
  pixelWindow(ctx);
  auto& car = ctx.stage.pictures[1];
  auto& platform = ctx.stage.pictures[2];
  // The strip right of the platform, car included, and the platform itself are taken before
  // anything moves. Both are needed until the last step, so nothing else may use pictures 1 and 2
  // in between.
  s.capturePicture(kCarLeft, kCarTop, device::kScreenWidth - 1, kCarBottom, car);
  s.capturePicture(0, kCarTop, kCarLeft - 1, kCarBottom, platform);
  constexpr int step = 83;
  for (int k = 1; k <= 4; ++k) {
    const int x = kCarLeft + step * k;
    // The car is placed first and then the strip of one step that it left behind is filled with
    // street again.
    s.placePicture(x, kCarTop, car);
    restoreStreet(ctx, x - step, x - 1);
    wait(ctx, 0.01);
  }
  restoreStreet(ctx, kCarLeft, device::kScreenWidth - 1);
  wait(ctx, 0.5);
  // Starts at 262 - 7 * 83 = -319 and ends with k = 0 at the car's own place. Placing the platform
  // first wipes the car's last position to the left of 262 and lets the car pass in front of it.
  for (int k = 7; k >= 0; --k) {
    s.placePicture(0, kCarTop, platform);
    s.placePicture(kCarLeft - step * k, kCarTop, car);
    wait(ctx, 0.01);
  }
  setStandardWindow(ctx.screen());
}

// Shows the load for a while, closes the cargo window and then moves the second number in or out
// in columns of at most ten. What is in the car afterwards is never shown, as that is the
// question.
void showCarPicture(GameContext& ctx, bool newProblem) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  filledBox(ctx.screen(), 0, 1105, 1320, 1260, 0);
  // The cars change only when newProblem is set and the last answer was right; with a streak of 0
  // the car on the screen stays.
  if (newProblem && gs.rightStreak > 0) {
    wait(ctx, 0.5);
    changeCar(ctx);
  }
  // The load is shown for a while, then the cargo window is closed again.
  wait(ctx, 1.5);
  s.setColor(15);
  textAt(ctx.screen(), 23, 36, "In de auto zit");
  // The load is built while its three colours share one display colour, so it cannot be counted
  // block by block as it appears. The next palette change shows it at once, for longer as the
  // attempts go up.
  palette(ctx, {{14, 32}, {9, 32}, {13, 32}});
  blocks(ctx, 1, slotValue(ctx, slot::operand1), 300, 220, 16, 14, 13, 9, 16);
  palette(ctx, {{14, 62}, {9, 0}, {13, 63}, {1, 35}});
  wait(ctx, 3 + gs.attemptNumber);
  palette(ctx, {{1, 32}});
  filledBox(ctx.screen(), 555, 355, 1095, 798, 1);
  s.setColor(15);
  textAt(ctx.screen(), 23, 36, text::spaces(14));
  wait(ctx, 1);

  pixelWindow(ctx);
  // Each step wipes the gate at the old angle with the ground colour and draws it 9 degrees
  // further, so the loop ends with the gate at 90. The loop at the end runs the same way back to
  // 0.
  for (int angle = 0; angle <= 81; angle += 9) {
    tailgate(ctx, angle, 7);
    tailgate(ctx, angle + 9, 8);
    machinePause(ctx.stage, 20);
  }
  const int moved = slotValue(ctx, slot::operand2);
  const bool loading = slotValue(ctx, slot::variant) != 2;
  // Rounds up to whole columns: 23 gives three groups of 10, 10 and 3, while 20 gives two of 10.
  // With 0 there is no group and the gate merely opens and closes.
  const int groups = (moved + 9) / 10;
  for (int group = 1; group <= groups; ++group) {
    const int count = group < groups ? 10 : moved - 10 * (groups - 1);
    wait(ctx, 1.5);
    blocks(ctx, 1, count, loading ? 4 : 244, 220, 16, 14, 15, 8, 0);
    // Capturing and sliding work in pixels, so the window is set again after the column has been
    // drawn.
    pixelWindow(ctx);
    wait(ctx, count < 10 ? 2 : 1);
    // The captured strip keeps four free pixel columns on the side it moves away from, as wide as
    // one step, so each placing wipes the last. Loading draws the blocks at 4 and captures from 0;
    // unloading draws at 244 and captures up to 264.
    const int from = loading ? 0 : 244, to = loading ? 248 : 0;
    auto& column = ctx.stage.pictures[1];
    s.capturePicture(from, 95, from + 20, 220, column);
    for (int x = from; x != to;) {
      // The step is cut to the distance left, so that x meets `to` exactly; the loop's condition
      // depends on that.
      x += to > x ? std::min(4, to - x) : -std::min(4, x - to);
      s.placePicture(x, 95, column);
      machinePause(ctx.stage, 1);
    }
    s.drawLine(to, 95, to + 20, 220, 7, LineStyle::FilledBox);
  }
  wait(ctx, 1);
  for (int angle = 90; angle >= 9; angle -= 9) {
    tailgate(ctx, angle, 7);
    tailgate(ctx, angle - 9, 8);
    machinePause(ctx.stage, 20);
  }
  setStandardWindow(ctx.screen());
  drawFigures(ctx.stage, 1, 1, 1, 1, 28, 10, 10, 1040, 470, 1, 0, -1, 1);
}

// ------------------------------------------------------------------ game j: the men

struct Place {
  int x, y;
};
// Entry 0 is a filler, so that the places 1 to 10 can be used as the index. Places 1 to 5 form the
// upper row and 6 to 10 the lower.
constexpr Place kPlaces[11] = {{0, 0},     {0, 40},   {270, 40},  {540, 40},
                               {810, 40},  {1090, 40}, {0, 540},  {270, 540},
                               {540, 540}, {810, 540}, {1090, 540}};
constexpr int kSackPlace = 8;

// Place 8 is in every list, because its sack is the one drawn by hand and copied to the others.
// Any count outside 1 to 9 gets all ten places.
std::vector<int> menPlaces(int count) {
  switch (count) {
    case 1: return {8};
    case 2: return {7, 8};
    case 3: return {7, 8, 9};
    case 4: return {7, 8, 9, 10};
    case 5: return {6, 7, 8, 9, 10};
    case 6: return {2, 3, 4, 7, 8, 9};
    case 7: return {2, 3, 4, 7, 8, 9, 10};
    case 8: return {2, 3, 4, 5, 7, 8, 9, 10};
    case 9: return {1, 2, 3, 4, 6, 7, 8, 9, 10};
    default: return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  }
}

// A man stands under his sack: the middle of his design grid lies here, in every pose.
Place manCentre(int place) { return {kPlaces[place].x + 100, kPlaces[place].y + 314}; }
constexpr int kManScaleX = 18, kManScaleY = 30;

// The screen itself remembers where men stand: the pixel at a man's middle has one of his colours,
// while an empty place shows 0 or 7. The colours in drawMan must therefore not include those two.
bool manStandsAt(GameContext& ctx, int place) {
  const Place centre = manCentre(place);
  const int colour = ctx.screen().pixelAt(centre.x, centre.y);
  return colour > 0 && colour != 7;
}

// Picks a colour, a mirror image and, in about one of five cases each, an upside-down pose or
// other arms. The two figures share position, angle and mirror, or the arms would come loose from
// the body.
void drawMan(GameContext& ctx, int place) {
  static constexpr int kColours[6] = {1, 4, 5, 9, 12, 13};
  const int colour = kColours[randomBelow(ctx, 6)];
  const int mirror = randomBelow(ctx, 2) == 0 ? 1 : -1;
  const int angle = randomBelow(ctx, 5) == 0 ? 180 : 0;
  const int arms = randomBelow(ctx, 5) == 0 ? 302 : 301;
  const Place centre = manCentre(place);
  const int x0 = centre.x - 10 * kManScaleX, y0 = centre.y - 100;
  drawFigures(ctx.stage, 1, 1, colour, colour, 300, kManScaleX, kManScaleY, x0, y0, 1, 0, angle, mirror);
  drawFigures(ctx.stage, 1, 1, colour, colour, arms, kManScaleX, kManScaleY, x0, y0, 1, 0, angle, mirror);
}

// The sack of place 8, closed with the table number on it or opened with its balls.
void drawSack(GameContext& ctx, int mode) {
  auto& s = ctx.screen();
  const int table = slotValue(ctx, slot::operand2);
  filledBox(ctx.screen(), 531, 540, 750, 730, 0);
  static constexpr int kBody[][2] = {{612, 566}, {566, 604}, {550, 668}, {558, 708}, {584, 726},
                                     {696, 726}, {722, 708}, {730, 668}, {714, 604}, {668, 566}};
  // The remainder leads the last corner back to the first. The outline must be closed, or the fill
  // in 15 would run out of the sack.
  const int corners = static_cast<int>(std::size(kBody));
  for (int k = 0; k < corners; ++k) {
    const auto& from = kBody[k];
    const auto& to = kBody[(k + 1) % corners];
    line(ctx, from[0], from[1], to[0], to[1], 8);
  }
  s.paintArea(640, 660, 15, 8);
  if (mode == 1) {
    // The neck above the string.
    line(ctx, 612, 566, 596, 544, 8);
    line(ctx, 668, 566, 684, 544, 8);
    line(ctx, 596, 544, 684, 544, 8);
    s.paintArea(640, 552, 15, 8);
    filledBox(ctx.screen(), 606, 562, 674, 570, 4);
    drawNumber(ctx, 1, table, 0, 6, 210, 167, 11, 12, 15);
    return;
  }
  // The opened sack shows its dark inside at the top and the balls in rows of five.
  s.drawCircle(640, 572, 44, 8, std::nullopt, std::nullopt, 0.3);
  s.paintArea(640, 572, 8, 8);
  // Ten balls are the most the two rows can hold. A table of 7 puts five in the lower row and two
  // in the upper.
  const int count = std::clamp(table, 0, 10);
  const int lower = std::min(count, 5), upper = count - lower;
  for (const auto& [inRow, yc] : {std::pair{lower, 690}, std::pair{upper, 638}}) {
    for (int k = 0; k < inRow; ++k) {
      // Centres a row on 640, whatever its length: five balls run from 558 to 722, and two lie at
      // 619.5 and 660.5.
      const double xc = 640 + 41 * (k - (inRow - 1) / 2.0);
      s.drawCircle(xc, yc, 19, 8);
      s.paintArea(xc, yc, 12, 8);
      s.drawCircle(xc - 5, yc - 8, 6, 15, 1.6, 3.0);
    }
  }
}

}  // namespace

// Mode 1 shows closed sacks with a man under each used place; another mode opens the sacks and
// leaves the men alone. Only one sack is drawn, and the other used places get copies of it.
void showMen(GameContext& ctx, int mode) {
  GameState& gs = ctx.game;
  if (mode == 1 && gs.rightStreak == 0 && gs.wrongStreak == 0) {
    drawMan(ctx, kSackPlace);
    slotOf(ctx, slot::operand3) = 1;
  }
  drawSack(ctx, mode);
  auto& s = ctx.screen();
  auto& sack = ctx.stage.pictures[2];
  // The rectangle starts 9 left of the place's x of 540, hence the x - 9 wherever the copy is
  // placed.
  s.capturePicture(531, 540, 750, 730, sack);
  const std::vector<int> used = menPlaces(slotValue(ctx, slot::operand1));
  for (int place = 1; place <= 10; ++place) {
    if (place == kSackPlace) continue;
    const auto [x, y] = kPlaces[place];
    if (std::find(used.begin(), used.end(), place) != used.end()) {
      s.placePicture(x - 9, y, sack);
    } else {
      // A closed place: nobody stands there.
      const int floor = y < 500 ? 500 : 994;
      // Wiping the place in 7 removes any man there too, so that manStandsAt finds it empty when a
      // later problem uses it again.
      filledBox(ctx.screen(), x - 9, y, x + 215, floor - 1, 7);
      line(ctx, x - 9, floor, x + 215, floor, 8);
    }
  }
  if (mode == 1)
    for (int place : used)
      if (!manStandsAt(ctx, place)) drawMan(ctx, place);
}

namespace {

// ------------------------------------------------------------------ game o: the fish table

struct Cell {
  int x, y;
};
// Rows and columns count from 1, and a gap of 10 follows the fifth: column 5 starts at 460 and
// column 6 at 570.
Cell fishCell(int row, int column) {
  return {60 + 100 * (column - 1) + (column > 5 ? 10 : 0), 40 + 100 * (row - 1) + (row > 5 ? 10 : 0)};
}

void drawFishCell(GameContext& ctx, Cell cell, int face) {
  filledBox(ctx.screen(), cell.x, cell.y, cell.x + 95, cell.y + 93, face);
  line(ctx, cell.x, cell.y, cell.x + 95, cell.y, 8);
  line(ctx, cell.x + 95, cell.y, cell.x + 95, cell.y + 93, 8);
  line(ctx, cell.x, cell.y + 93, cell.x + 95, cell.y + 93, 15);
  line(ctx, cell.x, cell.y, cell.x, cell.y + 93, 15);
}

// Writes just to the right of the table: two text lines for a row of cells and six text columns
// for each cell, so a table of 5 columns prints at column 37.
void printProduct(GameContext& ctx, int row, const std::string& text) {
  auto& s = ctx.screen();
  s.moveCursor(2 * row, 6 * slotValue(ctx, slot::operand2) + 7);
  s.printText(text);
}

void printProduct(GameContext& ctx, int row) {
  printProduct(ctx, row, text::formatPicture("###", {double(row * slotValue(ctx, slot::operand2))}));
}

}  // namespace

// Mode 0 lays out ten empty rows for the problem; other modes put a fish in every cell of the
// first operand1 rows. The clamps keep both numbers between 1 and 10, the size of the table.
void showFishTable(GameContext& ctx, int mode) {
  auto& s = ctx.screen();
  const int columns = std::clamp<int>(slotValue(ctx, slot::operand2), 1, 10);
  const int rows = mode == 0 ? 10 : std::clamp<int>(slotValue(ctx, slot::operand1), 1, 10);
  if (mode == 0) {
    // Clears what a wider table of an earlier problem may have left to the right of the columns
    // used now.
    filledBox(ctx.screen(), 100 * columns + 60 + (columns > 5 ? 10 : 0), 20, 1320, 1050, 0);
    drawFishCell(ctx, fishCell(1, 1), 0);
    auto& empty = ctx.stage.pictures[1];
    const Cell first = fishCell(1, 1);
    s.capturePicture(first.x, first.y, first.x + 95, first.y + 93, empty);
    for (int row = 1; row <= rows; ++row)
      for (int column = 1; column <= columns; ++column) {
        const Cell cell = fishCell(row, column);
        s.placePicture(cell.x, cell.y, empty);
      }
    return;
  }
  const int fish = randomBelow(ctx, 2) == 0 ? 29 : 32;
  // Draws one sample cell for the odd rows and one for the even, in different fish colours, and
  // keeps them in pictures 1 and 2. Copying them is all that the remaining cells need. With a
  // single row, only the first is made and used.
  for (int row = 1; row <= std::min(rows, 2); ++row) {
    const Cell cell = fishCell(row, 1);
    drawFishCell(ctx, cell, 3);
    drawFigures(ctx.stage, 1, 1, 8, row, fish, 9, 9, cell.x + 3 - 90, cell.y + 6 - 100, 1, 0, -1, 1);
    s.capturePicture(cell.x, cell.y, cell.x + 95, cell.y + 93, ctx.stage.pictures[row]);
  }
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column) {
      if (column == 1 && row <= 2) continue;
      const Cell cell = fishCell(row, column);
      s.placePicture(cell.x, cell.y, ctx.stage.pictures[row % 2 == 1 ? 1 : 2]);
    }
}

namespace {

// Fills the asked rows with fish and prints products of easier rows to reason from. For 6 times 7
// it prints 35 beside row 5 and question marks beside row 6; rows without a case get no reference.
void fishFirstHelp(GameContext& ctx) {
  auto& s = ctx.screen();
  showFishTable(ctx, 1);
  const int rows = slotValue(ctx, slot::operand1);
  std::vector<int> references;
  switch (rows) {
    case 4: references = {2}; break;
    case 5: case 9: references = {10}; break;
    case 6: case 7: references = {5}; break;
    case 8: references = {4, 10}; break;
    default: break;
  }
  s.setColor(15);
  for (int row : references) printProduct(ctx, row);
  const int digits = static_cast<int>(text::numberText(slotValue(ctx, slot::answer)).size()) - 1;
  s.setColor(14);
  // The question marks are padded to three characters, like the printed products, so both line up
  // on the right.
  printProduct(ctx, rows, digits >= 3 ? "???" : digits == 2 ? " ??" : "  ?");
}

// Prints every product except the asked one, so the answer has to be found from its neighbours.
void fishSecondHelp(GameContext& ctx) {
  ctx.screen().setColor(15);
  for (int row = 1; row <= 10; ++row)
    if (row != slotValue(ctx, slot::operand1)) printProduct(ctx, row);
}

// ------------------------------------------------------------------ game n

void estimationScene(GameContext& ctx) {
  auto& s = ctx.screen();
  // The answer fixes the place on the line, 12 units for each number: 50 comes at 600.
  const int x = 12 * slotValue(ctx, slot::answer);
  clearQuestionStrip(ctx);
  filledBox(ctx.screen(), -10, 150, 1320, 696, 7);
  drawFigures(ctx.stage, 41, 41, 8, 1, 101, 10, 18, x - 98, -280, 10, 0, -1, 1);
  wait(ctx, 0.5);
  filledBox(ctx.screen(), x + 44, 242, x + 46, 386, 8);
  // The column grows upwards in 51 steps of 3, from 393 to 243, which takes about two and a half
  // seconds.
  for (int yy = 393; yy >= 242; yy -= 3) {
    line(ctx, x + 22, yy, x + 68, yy, 9 + ctx.game.rightStreak);
    wait(ctx, 0.05);
  }
  line(ctx, x + 22, 240, x + 68, 240, 8);
  s.setColor(15);
}

// ------------------------------------------------------------------ game r: sharing marbles

int monkeyPitch(const GameContext& ctx) { return 1340 / (std::max(1, slotValue(ctx, slot::operand2)) + 1); }

void sharingScene(GameContext& ctx) {
  filledBox(ctx.screen(), -10, 0, 1320, 690, 7);
  const int band = 1 + ctx.game.rightStreak;
  for (int x = -20; x <= 1320; x += 10) {
    filledBox(ctx.screen(), x, 702, x + 10, 1095, band);
    line(ctx, x, 700, x + 10, 700, 15);
    line(ctx, x, 1100, x + 10, 1100, 8);
  }
  // The monkeys stand at multiples of this distance, with the same space left at both ends: three
  // of them give 1340 / 4 = 335 and stand at 335, 670 and 1005. The helps use it too, so that the
  // cups and marbles match the monkeys.
  const int d = monkeyPitch(ctx);
  for (int k = 1; k <= slotValue(ctx, slot::operand2); ++k)
    drawFigures(ctx.stage, 1, 1, 7, 7, 27, 10, 10, k * d - 70 - 100, 990 - 100, 1, 0, -1, 1);
}

// A cup in front of each monkey, for the marbles it gets.
void drawCup(GameContext& ctx, int cx, int top) {
  // The four sides must close before the fill, which stops at colour 8; the light and dark lines
  // go over the filled cup afterwards.
  auto& s = ctx.screen();
  line(ctx, cx - 42, top + 4, cx + 42, top + 4, 8);
  line(ctx, cx + 42, top + 4, cx + 30, top + 74, 8);
  line(ctx, cx + 30, top + 74, cx - 30, top + 74, 8);
  line(ctx, cx - 30, top + 74, cx - 42, top + 4, 8);
  s.paintArea(cx, top + 40, 14, 8);
  line(ctx, cx - 38, top + 12, cx + 38, top + 12, 15);
  line(ctx, cx - 24, top + 62, cx + 24, top + 62, 6);
}

// Lays out the marbles in rows of ten, coloured in turn by one round of sharing, and then lowers a
// cup for each monkey. With 12 marbles and 3 monkeys the colours change after 3, 6 and 9, so the
// four groups show the answer.
void sharingFirstHelp(GameContext& ctx) {
  auto& s = ctx.screen();
  const int marbles = slotValue(ctx, slot::operand1), share = slotValue(ctx, slot::operand2);
  const int groups = slotValue(ctx, slot::answer);
  for (int group = 0; group < groups; ++group) {
    const int fill = (group % 2 == 0 ? 9 : 10) + ctx.game.rightStreak;
    drawFigures(ctx.stage, group * share + 1, std::min((group + 1) * share, marbles), 8, fill, 6, 5, 5,
                300, 0, 10, 0, -1, 1);
  }
  const int d = monkeyPitch(ctx), band = 1 + ctx.game.rightStreak;
  constexpr int kStart = 702, kEnd = 910, kStep = 12;
  const int firstX = d - 27;
  drawCup(ctx, firstX, kStart);
  auto& cup = ctx.stage.pictures[1];
  // One cup is captured together with some of the band around it and serves for all the monkeys.
  s.capturePicture(firstX - 45, kStart, firstX + 45, kStart + 78, cup);
  // All cups come down together, so the child waits for one slide whatever the number of
  // monkeys.
  for (int k = 1; k <= share; ++k) s.placePicture(k * d - 27 - 45, kStart, cup);
  for (int top = kStart; top < kEnd;) {
    // The last step is cut short, because 208 is not a multiple of 12: after 17 steps the cups are
    // at 906 and then go to 910.
    const int next = std::min(top + kStep, kEnd);
    for (int k = 1; k <= share; ++k) {
      const int cx = k * d - 27;
      // The strip a cup leaves is filled with the band's colour before the cup is placed lower
      // down, so no trace of its top remains.
      filledBox(ctx.screen(), cx - 45, top, cx + 45, next, band);
      s.placePicture(cx - 45, next, cup);
    }
    animationPause(ctx.stage);
    top = next;
  }
}

// A marble moved from the grid brings the grid's grey with it, and the rim of its neighbour
// there: where it comes to rest, the place is given back as it was and the marble is drawn on
// it in its own colour, so that it lies in the cup on the band.
void settleMarble(GameContext& ctx, int x, int y) {
  // Relies on the move just before it having left the marble in picture 1 and the ground beneath
  // in picture 2. Another capture in between would put the wrong picture back.
  const auto& marble = ctx.stage.pictures[1];
  const auto& under = ctx.stage.pictures[2];  // the place as it was before the marble came
  if (marble.pixels.empty() || under.pixels.empty()) return;
  // The marble's colour is read from its middle pixel, because the two colours alternate by group
  // in the grid.
  const int fill = marble.pixels[static_cast<std::size_t>((marble.height / 2) * marble.width + marble.width / 2)];
  ctx.screen().placePicture(x, y, under);
  drawFigures(ctx.stage, 1, 1, 8, fill, 6, 5, 5, x - 50, y - 100, 1, 0, -1, 1);
}

// Deals the marbles laid out by sharingFirstHelp one at a time, from the last to the first. The
// share is at least 1, as it is used as a divisor.
void sharingSecondHelp(GameContext& ctx) {
  const int marbles = slotValue(ctx, slot::operand1), share = std::max<int>(1, slotValue(ctx, slot::operand2));
  const int d = monkeyPitch(ctx);
  ctx.stage.eraseColour = 7;
  for (int dealt = 1; dealt <= marbles; ++dealt) {
    // With 3 monkeys the fifth marble goes to monkey 2 in pass 1. Each later pass ends 50 higher,
    // so the marbles pile up in the cup.
    const int monkey = (dealt - 1) % share + 1, pass = (dealt - 1) / share;
    if (pass > 0 && monkey == 1) wait(ctx, 0.5);
    const int x = monkey * d - 50, above = 650 - 50 * pass;
    moveFigure(ctx.stage, marbles - dealt + 1, 1, 5, 5, x - 50, above - 100, 300, 0, 1, 10, 0, 0);
    // The second move starts from the spot above the cup where the first one ended and drops the
    // marble by 250.
    moveFigure(ctx.stage, 1, 1, 5, 5, x - 50, above + 250 - 100, x - 50, above - 100, 1, 1, 0, 0);
    settleMarble(ctx, x, above + 250);
  }
  // The rim pixels of the balls that reached past their cells go with the grid.
  filledBox(ctx.screen(), 340, 80, 860, 100 + 50 * ((marbles + 9) / 10), 7);
}

// ------------------------------------------------------------------ game u: hearts

// The grid of heart places: 13 columns and 10 rows of 100; the heart rectangle keeps the first
// column and row free for the numbers of the help. The heart's outline closes at equal scales.
constexpr int kGridLeft = 0, kGridTop = 70, kCellW = 100, kCellH = 100, kGridColumns = 13,
              kGridRows = 10, kHeartScale = 10;

// Draws the lines between the heart places on a black ground. The ground is filled first, so
// hearts and frames of an earlier problem disappear.
void drawHeartGrid(GameContext& ctx) {
  filledBox(ctx.screen(), -10, 20, 1320, 1100, 0);
  for (int k = 0; k <= kGridColumns; ++k)
    line(ctx, kGridLeft + kCellW * k, kGridTop, kGridLeft + kCellW * k, kGridTop + kCellH * kGridRows, 2);
  for (int k = 0; k <= kGridRows; ++k)
    line(ctx, kGridLeft, kGridTop + kCellH * k, kGridLeft + kCellW * kGridColumns, kGridTop + kCellH * k, 2);
}

// Shows a rectangle of hearts for one second and then covers it, leaving a framed piece of empty
// grid to work from.
void heartsScene(GameContext& ctx) {
  clearQuestionStrip(ctx);
  drawHeartGrid(ctx);
  // The problem is made here, after the grid is drawn, so the sizes must be read from the slots
  // below this call and not before it.
  generateProblem(ctx);
  const int rows = std::clamp<int>(slotValue(ctx, slot::operand1), 1, kGridRows - 1);
  const int columns = std::clamp<int>(slotValue(ctx, slot::operand2), 1, kGridColumns - 1);
  // Four columns allow the starts 1 to 9, and 9 + 4 = 13 just reaches the right edge. Starting at
  // 1 keeps the first column free.
  const int left = kGridLeft + kCellW * (1 + randomBelow(ctx, kGridColumns - columns));
  const int top = kGridTop + kCellH * (1 + randomBelow(ctx, kGridRows - rows));
  // The corner is kept for heartsFirstHelp, which places its numbers along the same rectangle.
  slotOf(ctx, slot::extra1) = static_cast<std::int16_t>(left);
  slotOf(ctx, slot::extra2) = static_cast<std::int16_t>(top);
  drawFigureRow(ctx.stage, 17, 1, rows * columns, 1, columns, kHeartScale, kHeartScale, left - kCellW,
                top - 100, 0, 12, 15);
  wait(ctx, 1);
  const int right = left + kCellW * columns, bottom = top + kCellH * rows;
  filledBox(ctx.screen(), left, top, right, bottom, 0);
  // The black fill also wiped the grid lines inside the rectangle, so they are drawn again for
  // counting.
  for (int k = 1; k < columns; ++k) line(ctx, left + kCellW * k, top, left + kCellW * k, bottom, 2);
  for (int k = 1; k < rows; ++k) line(ctx, left, top + kCellH * k, right, top + kCellH * k, 2);
  box(ctx, left, top, right, bottom, 14);
  box(ctx, left + 2, top + 4, right - 2, bottom - 4, 14);
}

// Turns a standard height into a text row, counted from 1. Its neighbour does the same for
// columns.
int textRowOf(GameContext& ctx, double y) {
  return (ctx.screen().toPixelY(y)) / device::kCellHeight + 1;
}
int textColumnOf(GameContext& ctx, double x) {
  return (ctx.screen().toPixelX(x)) / device::kCellWidth + 1;
}

void heartsFirstHelp(GameContext& ctx) {
  const int rows = slotValue(ctx, slot::operand1), columns = slotValue(ctx, slot::operand2);
  const int left = slotValue(ctx, slot::extra1), top = slotValue(ctx, slot::extra2);
  // Figure 103 prints its copy number at row ((Y0 - 100) \ 50) + 3, column 0.06 X0 + 2: the
  // grids are placed so that the numbers stand beside the rows and above the columns.
  const int rowNumberColumn = textColumnOf(ctx, left - 10) - 3;
  // The print formula turned round: for text column 10 it gives 8 / 0.06, rounded to 133, minus
  // the 100 of the first grid cell, so 33.
  const int rowX0 = static_cast<int>(std::lround((rowNumberColumn - 2) / 0.06)) - kCellW;
  const int rowY0 = 50 * (textRowOf(ctx, top + 50) - 3);
  drawFigures(ctx.stage, 1, rows, 15, 0, 103, 10, 10, rowX0, rowY0, 1, 0, -1, 1);
  const int digitColumn = textColumnOf(ctx, left + kCellW / 2);
  const int columnX0 = static_cast<int>(std::lround((digitColumn - 4) / 0.06)) - kCellW;
  const int columnY0 = 50 * (textRowOf(ctx, top - 30) - 3);
  drawFigures(ctx.stage, 1, columns, 15, 0, 103, 10, 10, columnX0, columnY0, 10, 0, -1, 1);
}

// ------------------------------------------------------------------ game v: cars

constexpr int kPartsX[2] = {415, 1081};
// Nine rows of 41 standing on 770 reach up to 401, so they stay below this top edge.
constexpr int kLoadTop = 387;

void carsScene(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  s.setColor(15);
  textAt(ctx.screen(), 19, 37, text::spaces(10));
  // The cars are drawn again over themselves: a wheel's fill, starting on its own colour, would
  // leave the cleared cells as a notch in it. The road under the chassis is cleared first, so
  // that the wheels are filled whole.
  filledBox(ctx.screen(), -10, 820, 1320, 990, 0);
  drawFigures(ctx.stage, 1, 1, 15, 9, 60, 70, 70, 5 - 700, 360 - 100, 1, 0, -1, 1);
  drawFigures(ctx.stage, 1, 1, 9, 15, 60, 70, 70, 670 - 700, 360 - 100, 1, 0, -1, 1);
  drawFigures(ctx.stage, 1, 1, 8, 8, 27, 10, 10, 480 - 100, 550 - 100, 1, 0, -1, 1);
  drawFigures(ctx.stage, 1, 1, 8, 8, 27, 10, 10, 1150 - 100, 550 - 100, 1, 0, -1, 1);
  // A new series starts with scheme 0, which leaves the palette as it is.
  if (gs.rightStreak == 0 && gs.wrongStreak == 0) slotOf(ctx, slot::extra1) = 0;
  // Each scheme gives the cars' own colour (attribute 9) another display colour.
  static constexpr int kSchemes[4] = {57, 60, 58, 62};
  const int scheme = std::clamp<int>(slotValue(ctx, slot::extra1), 0, 3);
  if (scheme > 0) s.setPalette(9, kSchemes[scheme]);
  // The slot keeps the scheme for the next problem. It runs 0, 1, 2, 3 and then 1 again, so 0 does
  // not return within a series.
  slotOf(ctx, slot::extra1) = static_cast<std::int16_t>(scheme % 3 + 1);
}

// Shows the whole number and fills both cars with their parts, ten to a row, as solid bricks or as
// outlines. This includes the part that was asked.
void showParts(GameContext& ctx, bool outlines) {
  auto& s = ctx.screen();
  s.setColor(8);
  // The label stands between the inner wheels of the two cars and reaches over their rims:
  // printed stroke by stroke, it leaves the wheels whole.
  s.moveCursor(19, 37);
  s.printTextOver("SAMEN " + text::numberText(slotValue(ctx, slot::operand1)) + " ");
  const bool swapped = slotValue(ctx, slot::variant) == 2;
  // In variant 2 the asked part belongs to the left car, otherwise to the right.
  const int parts[2] = {swapped ? slotValue(ctx, slot::answer) : slotValue(ctx, slot::operand2),
                        swapped ? slotValue(ctx, slot::operand2) : slotValue(ctx, slot::answer)};
  for (int side = 0; side < 2; ++side) {
    const int x = kPartsX[side], count = std::clamp(parts[side], 0, 100);
    for (int k = 0; k < count; ++k) {
      // A row fills from right to left and the rows rise from 770: part 0 of the left car starts
      // at 415, part 9 at 10 and part 13 at 280 in the second row.
      const int left = x - 45 * (k % 10), bottom = 770 - 41 * (k / 10);
      s.drawLine(left, bottom - 41, left + 45, bottom, outlines ? 1 : 11,
                 outlines ? LineStyle::Box : LineStyle::FilledBox);
    }
    // The frame stays inside the load box (no part reaches ten rows), where the next car
    // drawn over it wipes it out.
    box(ctx, x - 405, kLoadTop, x + 45, 770, 8);
    // Marks the height of fifty: five rows of 41 up from 770 come to 565.
    if (count > 50) filledBox(ctx.screen(), x - 405, 563, x + 45, 565, 12);
    // The bar separates the fives in a row. It includes the top row only when that has more than
    // five parts: 37 gives 770 - 123 - 41 = 606, but 34 stops at 647.
    const int barTop = 770 - 41 * (count / 10) - (count % 10 > 5 ? 41 : 0);
    filledBox(ctx.screen(), x - 181, barTop, x - 179, 770, 12);
  }
  s.setColor(15);
}

// ------------------------------------------------------------------ game w: the lift

void liftScene(GameContext& ctx) {
  GameState& gs = ctx.game;
  if (gs.rightStreak == 0 && gs.wrongStreak == 0) {
    // A new series: the lift fills with three new riders before their numbers show.
    slotOf(ctx, slot::extra1) = 1;
    showLift(ctx);
    generateProblem(ctx);
    showLift(ctx);
    generateProblem(ctx);
  }
  slotOf(ctx, slot::extra1) = 0;
  showLift(ctx);
}

// ------------------------------------------------------------------ game b

void numberLineScene(GameContext& ctx) {
  ProblemState& pr = ctx.problem;
  // Moves the number under the pointer one at a time to the answer, while the wheel phase in
  // extra1 turns the other way. The test comes last, so the line is drawn once even when the
  // number is already right.
  do {
    if (pr[slot::operand1] < pr[slot::answer]) {
      ++pr[slot::operand1];
      --pr[slot::extra1];
    } else if (pr[slot::operand1] > pr[slot::answer]) {
      --pr[slot::operand1];
      ++pr[slot::extra1];
    }
    drawNumberLine(ctx);
  } while (pr[slot::operand1] != pr[slot::answer]);
}

void numberLineHelp(GameContext& ctx) {
  auto& s = ctx.screen();
  const int given = ctx.game.givenAnswer;
  filledBox(ctx.screen(), 268, 733, 697, 837, 0);
  if (given < 0) return;  // the child gave up the attempt: nothing to compare
  s.setColor(15);
  s.moveCursor(16, 23);
  s.printNumber(given);
  s.printText(given < slotValue(ctx, slot::answer) ? " is te klein" : " is te groot");
  wait(ctx, 2);
}

// ------------------------------------------------------------------ game g

void bagHelp(GameContext& ctx) {
  // The message takes the place of the question and the digits typed, instead of being
  // written into the middle of them.
  filledBox(ctx.screen(), 0, 1105, 1320, 1260, 0);
  textAt(ctx.screen(), 23, 31, "nog eens proberen");
  wait(ctx, 2);
  // Mode 1 does not draw the tower again; it reveals the one still on the screen, for a second
  // longer with each further attempt.
  flashBlocks(ctx, 1, slotValue(ctx, slot::answer), 3 + ctx.game.attemptNumber);
}

// ------------------------------------------------------------------ game y

constexpr int kPanX[2] = {120, 415};

// Shows the common result as an equal tower in both pans. The blocks are drawn first, and their
// colours are set after that.
void panFirstHelp(GameContext& ctx) {
  for (int x : kPanX) blocks(ctx, 1, slotValue(ctx, slot::extra1), x, 245, 18, 5, 9, 13, 0);
  palette(ctx, {{5, 62}, {13, 0}, {9, 63}, {4, 24}});
}

// Shows how each sum reaches the result, on top of the towers from panFirstHelp. For 14 - 5 it
// adds the blocks 10 to 14 as those taken away; for 6 + 3 it colours the blocks 7 to 9 as those
// that came in.
void panSecondHelp(GameContext& ctx) {
  const int result = slotValue(ctx, slot::extra1);
  // The entries are slot numbers and not values, so one loop serves both sums.
  const int sums[2][3] = {{slot::operand1, slot::sign1, slot::operand2},
                          {slot::operand3, slot::sign3, slot::operand4}};
  for (int k = 0; k < 2; ++k) {
    const int first = slotValue(ctx, sums[k][0]), second = slotValue(ctx, sums[k][2]);
    if (slotValue(ctx, sums[k][1]) == symbol::minus) {
      if (second > 0) blocks(ctx, result + 1, first, kPanX[k], 245, 18, 0, 9, 13, 0);
    } else if (first < result) {
      blocks(ctx, first + 1, result, kPanX[k], 245, 18, 10, 9, 13, 0);
    }
  }
}

}  // namespace

void showCar(GameContext& ctx) { showCarPicture(ctx, true); }

void showLift(GameContext& ctx) {
  auto& s = ctx.screen();
  for (int top : {135, 490, 845}) filledBox(ctx.screen(), 712, top, 892, top + 97, 0);
  // The riders' colours all become one colour, so the blocks drawn below cannot be told apart
  // until firstHelp changes the palette for this game.
  palette(ctx, {{7, 4}, {13, 4}, {15, 4}, {5, 4}});
  wait(ctx, 0.2);
  // Scrolls the shaft one text line at a time, which makes room for the new rider below the
  // earlier ones. The new floor is drawn after the first line, so that it moves along with the
  // rest.
  for (int k = 0; k < 7; ++k) {
    s.scrollTextRect(true, 1, 0, 8, 19, 40);
    if (k == 0) s.drawString("BM65,278 C11 R261 U12 L261 D12 BE5 P3,11");
    animationPause(ctx.stage);
  }
  const int rider = slotValue(ctx, slot::operand1);
  // Tens and loose units are separate towers: 47 gives forty blocks at 90 and seven at 270. A
  // rider below ten has no left tower, because blocks draws nothing for 0.
  blocks(ctx, 1, (rider / 10) * 10, 90, 280, 11, 13, 15, 5, 0);
  blocks(ctx, 1, rider % 10, 270, 280, 11, 13, 15, 5, 0);
  if (slotValue(ctx, slot::extra1) == 0) {
    drawNumber(ctx, 21, rider, 1, 5, 287, 235, 14, 3, 0);
    drawNumber(ctx, 21, slotValue(ctx, slot::operand2), 1, 5, 287, 134, 14, 3, 0);
    drawNumber(ctx, 21, slotValue(ctx, slot::operand3), 1, 5, 287, 34, 14, 3, 0);
  }
}

// Shows a tower for a given time by changing the palette. Mode 2 draws a new tower first, mode 1
// uses the one already there and clears the question strip, and mode 0 does nothing but the flash.
void flashBlocks(GameContext& ctx, int mode, int count, double seconds) {
  if (mode > 0) {
    const double start = ctx.dev.secondsSinceMidnight();
    filledBox(ctx.screen(), 0, 1105, 1320, 1260, 0);
    palette(ctx, {{6, 4}, {13, 4}, {5, 4}});
    if (mode == 2) {
      filledBox(ctx.screen(), 380, 515, 880, 1047, 4);
      // The start moves 21 to the left for each 20 blocks, rounded to the nearest, to keep the
      // tower near the middle: 47 blocks start at 300 - 42 = 258.
      blocks(ctx, 1, count, 300 - ((10 + count) / 20) * 21, 289, 18, 13, 6, 5, 18);
    }
    // Drawing counts towards one second of dark, so the wait does not depend on the size of the
    // tower. Past midnight the difference is negative, and the extra wait is then skipped.
    const double passed = ctx.dev.secondsSinceMidnight() - start;
    if (passed >= 0 && passed < 1) wait(ctx, 1 - passed);
  }
  palette(ctx, {{6, 63}, {13, 62}, {5, 0}, {4, 24}});
  wait(ctx, seconds);
  // The three block colours and the ground go back to the same display colour, so the tower is
  // hidden but still drawn, ready for the next flash.
  palette(ctx, {{6, 4}, {13, 4}, {5, 4}, {4, 4}});
}

// The scene of u makes its own problem, and so does that of w at the start of a series, so a
// caller must not rely on slots read before this call. Games without a case get no picture here,
// only the standard window.
void drawProblemScene(GameContext& ctx) {
  switch (ctx.game.currentGame) {
    case b: numberLineScene(ctx); break;
    case c: splittingScene(ctx); break;
    case d: countingScene(ctx); break;
    case f: case m: case p: sumScene(ctx); break;
    case g: flashBlocks(ctx, 2, slotValue(ctx, slot::answer), 2); break;
    case i: showCar(ctx); break;
    case j: showMen(ctx, 1); break;
    case n: estimationScene(ctx); break;
    case o: showFishTable(ctx, 0); break;
    case r: sharingScene(ctx); break;
    case u: heartsScene(ctx); break;
    case v: carsScene(ctx); break;
    case w: liftScene(ctx); break;
    case y:
      filledBox(ctx.screen(), 200, 400, 500, 890, 4);
      filledBox(ctx.screen(), 800, 400, 1100, 890, 4);
      break;
    default: break;
  }
  setStandardWindow(ctx.screen());
}

// Gives the first stage of help. For c, f, m, p, r and y it also puts down what the second stage
// then moves or adds to.
void firstHelp(GameContext& ctx) {
  switch (ctx.game.currentGame) {
    case b: numberLineHelp(ctx); break;
    case c: splittingFirstHelp(ctx); break;
    // The tower is already on the screen; giving its colours different display colours makes the
    // separate blocks visible.
    case d: palette(ctx, {{2, 0}, {5, 62}, {3, 63}}); break;
    case f: case m: case p: sumFirstHelp(ctx); break;
    case g: bagHelp(ctx); break;
    // The helps show the same car again: it drives off only before a new problem.
    case i: showCarPicture(ctx, false); break;
    case j: showMen(ctx, 2); break;
    case o: fishFirstHelp(ctx); break;
    case r: sharingFirstHelp(ctx); break;
    case u: heartsFirstHelp(ctx); break;
    case v: showParts(ctx, false); break;
    case w: palette(ctx, {{7, 7}, {13, 62}, {15, 63}, {5, 0}}); break;
    case y: panFirstHelp(ctx); break;
    default: break;
  }
  setStandardWindow(ctx.screen());
}

// Gives the second stage of help, building on the screen and slots left by firstHelp. Games
// without a case, such as j, u and w, keep the picture they have.
void secondHelp(GameContext& ctx) {
  switch (ctx.game.currentGame) {
    case b: numberLineHelp(ctx); break;
    case c: splittingSecondHelp(ctx); break;
    case d: countingSecondHelp(ctx); break;
    case f: case m: case p: blockHelp(ctx); break;
    case g: bagHelp(ctx); break;
    case i: showCarPicture(ctx, false); break;
    case o: fishSecondHelp(ctx); break;
    case r: sharingSecondHelp(ctx); break;
    case v: showParts(ctx, true); break;
    case y: panSecondHelp(ctx); break;
    default: break;
  }
  setStandardWindow(ctx.screen());
}

}  // namespace tov
