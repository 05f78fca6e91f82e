#include "games/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>

#include "device/headless/headless.h"
#include "games/number_line.h"
#include "games/playfield.h"
#include "games/problem.h"
#include "games/sums.h"
#include "device/snapshot.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

// A headless backend that lets a test look at the page during every delay of a picture.
class WatchingBackend : public device::HeadlessBackend {
 public:
  WatchingBackend()
      : HeadlessBackend(*device::parseStartTime("2025-09-01 09:00:00"), std::nullopt,
                        std::filesystem::temp_directory_path() / "tov-pictures-test", std::cerr) {}
  void sleep(double seconds, device::Device& device) override {
    HeadlessBackend::sleep(seconds, device);
    if (watch) watch(device.screen());
  }
  std::function<void(const device::Screen&)> watch;
};

class PicturesTest : public ::testing::Test {
 protected:
  PicturesTest() : dev(backend), stage(dev), ctx(stage) {
    dev.seedRandom(7);
    ctx.screen().setGraphicsMode();
    setStandardWindow(ctx.screen());
  }

  void startSeries(int game, int level) {
    ctx.game.currentGame = static_cast<std::int16_t>(game);
    ctx.game.currentLevel = static_cast<std::int16_t>(level);
    ctx.game.rightStreak = ctx.game.wrongStreak = 0;
    drawPlayfield(ctx);
  }
  void setSlots(std::initializer_list<std::pair<int, int>> slots) {
    for (auto [s, value] : slots) ctx.problem[s] = static_cast<std::int16_t>(value);
  }
  bool standardWindowInForce() {
    auto& s = ctx.screen();
    return s.toPixelX(-10) == 0 && s.toPixelX(1320) == 639 && s.toPixelY(20) == 0 &&
           s.toPixelY(1260) == 349;
  }
  // Blocks of a size-16 tower standing on a base line at pixel column x, counted upwards while
  // the middle of each block shows one of the faces.
  int blocksInColumn(int x, int base, std::initializer_list<int> faces) {
    int count = 0;
    for (int y = base - 6; y > 0; y -= 12) {
      const int a = ctx.screen().attributeAt(x + 8, y);
      if (std::find(faces.begin(), faces.end(), a) == faces.end()) break;
      ++count;
    }
    return count;
  }

  WatchingBackend backend;
  device::Device dev;
  Stage stage;
  GameContext ctx;
};

// ---------------------------------------------------------------- block help of f, m, p

struct BlockCase {
  const char* name;
  int game, operand1, operand2, answer, sign, larger, smaller;
  int base;  // where the result stands
  std::vector<std::pair<int, int>> columns;  // pixel x of a column, blocks standing there
};

class BlockHelpTest : public PicturesTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockHelpTest, TowerShowsTheResultInTensAndUnits) {
  const BlockCase& bc = GetParam();
  startSeries(bc.game, 7);
  setSlots({{slot::operand1, bc.operand1}, {slot::operand2, bc.operand2},
            {slot::answer, bc.answer}, {slot::sign1, bc.sign}, {slot::sign2, symbol::equals},
            {slot::extra1, bc.larger}, {slot::extra2, bc.smaller}});
  drawProblemScene(ctx);
  firstHelp(ctx);
  ctx.game.attemptNumber = 1;
  secondHelp(ctx);
  EXPECT_TRUE(standardWindowInForce());
  for (auto [x, expected] : bc.columns)
    EXPECT_EQ(blocksInColumn(x, bc.base, {11, 13}), expected) << bc.name << " column at " << x;
  // Nothing is left in the upper right compartment, where the smaller number stood.
  auto& s = ctx.screen();
  for (int x = 300; x < 640; ++x)
    for (int y = 20; y < 150; ++y) {
      const int a = s.attributeAt(x, y);
      ASSERT_TRUE(a != 11 && a != 13) << bc.name << " block face left at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sums, BlockHelpTest,
    ::testing::Values(
        // 27 + 15: the ten joins the two tens, 3 units fill the 7 up to a ten, 2 move on, and
        // the new ten slides into line: 4 tens and 2 units, the gap left free.
        BlockCase{"27+15", 6, 27, 15, 42, symbol::plus, 27, 15, 300,
                  {{190, 10}, {209, 10}, {228, 10}, {247, 10}, {266, 0}, {285, 2}}},
        // 15 + 27 in game p stands the same way: the larger number is the one built upon.
        BlockCase{"15+27", 16, 15, 27, 42, symbol::plus, 27, 15, 300,
                  {{190, 10}, {209, 10}, {228, 10}, {247, 10}, {266, 0}, {285, 2}}},
        // 42 - 15: one ten goes, the 2 units go, 3 blocks of the last ten follow; the 7 left
        // slide into the units place; the curtain wipes the 15 out.
        BlockCase{"42-15", 13, 42, 15, 27, symbol::minus, 42, 15, 150,
                  {{65, 10}, {84, 10}, {103, 0}, {122, 7}}},
        // 58 - 23: no ten is broken; 3 of the 8 units go.
        BlockCase{"58-23", 13, 58, 23, 35, symbol::minus, 58, 23, 150,
                  {{65, 10}, {84, 10}, {103, 10}, {122, 0}, {141, 5}}},
        // 36 + 24: the units make exactly a ten, which slides into line; no loose units.
        BlockCase{"36+24", 6, 36, 24, 60, symbol::plus, 36, 24, 300,
                  {{190, 10}, {209, 10}, {228, 10}, {247, 10}, {266, 10}, {289, 10}, {308, 0},
                   {327, 0}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == '+') ch = 'p';
        if (ch == '-') ch = 'm';
      }
      return name;
    });

TEST_F(PicturesTest, TakingAwayWipesTheTakenBlocksWithTheCurtain) {
  startSeries(13, 7);
  setSlots({{slot::operand1, 42}, {slot::operand2, 15}, {slot::answer, 27},
            {slot::sign1, symbol::minus}, {slot::extra1, 42}, {slot::extra2, 15}});
  drawProblemScene(ctx);
  firstHelp(ctx);
  const int curtain = 1 + ctx.game.rightStreak;
  secondHelp(ctx);
  auto& s = ctx.screen();
  for (int x = 346; x < 640; x += 7)
    for (int y = 156; y <= 298; y += 6) ASSERT_EQ(s.attributeAt(x, y), curtain) << x << "," << y;
}

// ---------------------------------------------------------------- game g

TEST_F(PicturesTest, BagHelpTakesThePlaceOfTheQuestionAndTheDigitsTyped) {
  startSeries(7, 1);
  setSlots({{slot::answer, 8}});
  auto& s = ctx.screen();
  s.setColor(15);
  textAt(s, 23, 17, "   In de tas zit ");
  drawNumber(ctx, 1, 9, 1, 5, 285, 309, 11, 3, 0);  // the wrong answer as typed
  std::string row;
  int digitPixels = -1;
  backend.watch = [&](const device::Screen& page) {
    if (digitPixels >= 0) return;  // the first delay: the message alone
    row = device::textDumpCp437(page)[22];
    digitPixels = 0;
    // The lower half of the digit's cell, below the message's row.
    for (int y = 322; y < 334; ++y)
      for (int x = 360; x < 385; ++x) digitPixels += page.attributeAt(x, y) != 0;
  };
  ctx.game.attemptNumber = 0;
  firstHelp(ctx);
  EXPECT_EQ(row, std::string(30, ' ') + "nog eens proberen" + std::string(33, ' '));
  EXPECT_EQ(digitPixels, 0) << "the digit typed shows through the message";
}

// ---------------------------------------------------------------- games n and u

// The estimation line and the hearts take a while to show the next problem: meanwhile the
// question row is empty instead of showing the last answer and its praise.
TEST_F(PicturesTest, TheNextPictureDoesNotStandOverTheLastAnswer) {
  for (int game : {14, 20}) {
    SCOPED_TRACE("game " + std::to_string(game));
    startSeries(game, 3);
    generateProblem(ctx);
    auto& s = ctx.screen();
    const int back = s.pixelAt(10, 1250);
    s.setColor(15);
    textAt(s, 23, 17, "Hoeveel hartjes");
    textAt(s, 23, 60, "Prima");
    drawNumber(ctx, 1, 12, 1, 5, 285, 309, 11, 3, 0);  // the last answer
    std::string row;
    int digitPixels = -1;
    backend.watch = [&](const device::Screen& page) {
      if (digitPixels >= 0) return;  // the first delay of the picture
      row = device::textDumpCp437(page)[22];
      digitPixels = 0;
      for (int y = 309; y < 334; ++y)
        for (int x = 345; x < 400; ++x) digitPixels += page.attributeAt(x, y) != back;
    };
    drawProblemScene(ctx);
    EXPECT_EQ(row, std::string(80, ' '));
    EXPECT_EQ(digitPixels, 0);
    backend.watch = nullptr;
  }
}

// The block under a right estimate goes with its label at the next guess, and leaves no
// pieces of itself under the line.
TEST_F(PicturesTest, TheBlockOfARightEstimateGoesWithItsLabel) {
  startSeries(14, 3);
  auto& s = ctx.screen();
  const int background = s.palette()[7];
  auto leftOver = [&](int guess) {
    int n = 0;
    for (int y = 1000; y <= 1078; y += 2)
      for (int x = 12 * guess + 2; x <= 12 * guess + 87; x += 2)
        n += s.palette()[s.pixelAt(x, y)] != background;
    return n;
  };
  auto guess = [&](int value) {
    ctx.game.givenAnswer = static_cast<std::int16_t>(value);
    judgeEstimate(ctx);
  };
  setSlots({{slot::answer, 30}, {slot::previousAnswer, 0}});
  ctx.game.attemptNumber = 0;
  drawProblemScene(ctx);
  guess(30);
  ASSERT_GT(leftOver(30), 100) << "the block under the right guess";
  setSlots({{slot::answer, 60}});
  ctx.game.attemptNumber = 0;
  drawProblemScene(ctx);
  guess(50);
  EXPECT_EQ(leftOver(30), 0);
  EXPECT_GT(leftOver(50), 0) << "the new guess has its label";
}

// ---------------------------------------------------------------- game r

TEST_F(PicturesTest, DealtMarblesLieOnTheBandWithoutTheGreyOfTheGrid) {
  startSeries(18, 1);
  setSlots({{slot::operand1, 40}, {slot::operand2, 10}, {slot::answer, 4}});
  drawProblemScene(ctx);
  firstHelp(ctx);
  secondHelp(ctx);
  auto& s = ctx.screen();
  int grey = 0, marbles = 0;
  for (int py = s.toPixelY(702); py <= s.toPixelY(1095); ++py)
    for (int px = 0; px < device::kScreenWidth; ++px) {
      const int a = s.attributeAt(px, py);
      grey += a == 7;
      marbles += a == 9 || a == 10;
    }
  EXPECT_EQ(grey, 0);
  EXPECT_GT(marbles, 40 * 50) << "the forty marbles are on the band";
  EXPECT_TRUE(standardWindowInForce());
}

TEST_F(PicturesTest, TheCupsComeDownTogetherAndStandAtEveryMonkey) {
  ctx.stage.pace.animationSpeed = 1000;
  startSeries(18, 1);
  setSlots({{slot::operand1, 40}, {slot::operand2, 10}, {slot::answer, 4}});
  drawProblemScene(ctx);
  const double start = dev.wallClock();
  firstHelp(ctx);
  // One slide of 18 steps, not one for each of the ten monkeys.
  EXPECT_LT(dev.wallClock() - start, 2.0);
  auto& s = ctx.screen();
  const int d = 1340 / 11;
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(s.attributeAt(s.toPixelX(k * d - 27), s.toPixelY(950)), 14) << "the cup of monkey " << k;
}

// ---------------------------------------------------------------- game i

TEST_F(PicturesTest, CarDrivesOffOnlyBeforeAProblemAfterARightFirstAnswer) {
  startSeries(9, 4);
  generateProblem(ctx);
  // The driver's face in the cab (pixels, whatever window a picture is using): sky shows there
  // once the car has left.
  ASSERT_NE(ctx.screen().attributeAt(574, 167), 7);
  bool carLeft = false;
  backend.watch = [&](const device::Screen& s) { carLeft = carLeft || s.attributeAt(574, 167) == 7; };

  ctx.game.rightStreak = 2;
  drawProblemScene(ctx);
  EXPECT_TRUE(carLeft) << "a right first answer brings a new car";

  carLeft = false;
  ctx.game.attemptNumber = 0;
  ctx.game.givenAnswer = static_cast<std::int16_t>(ctx.problem[slot::answer] + 1);
  judgeAnswer(ctx);  // wrong: the first help shows the same car again
  EXPECT_EQ(ctx.game.rightStreak, 0);
  EXPECT_FALSE(carLeft) << "the help drove the car off";
  setUpProblem(ctx);
  EXPECT_FALSE(carLeft) << "the car drove off after a wrong first answer";
  EXPECT_TRUE(standardWindowInForce());
}

// ---------------------------------------------------------------- game v

TEST_F(PicturesTest, TheSumLabelLeavesTheWheelsUnderItWhole) {
  startSeries(21, 1);
  setSlots({{slot::operand1, 90}, {slot::operand2, 40}, {slot::answer, 50}, {slot::variant, 1}});
  auto& s = ctx.screen();
  // The label's ten cells at row 19, column 37, as the playfield shows them.
  const int x0 = 36 * 8, y0 = 18 * 14;
  auto cells = [&] {
    std::vector<int> pixels;
    for (int py = y0; py < y0 + 14; ++py)
      for (int px = x0; px < x0 + 80; ++px) pixels.push_back(s.attributeAt(px, py));
    return pixels;
  };
  const std::vector<int> before = cells();
  drawProblemScene(ctx);
  EXPECT_EQ(cells(), before) << "clearing the cells and drawing the cars again notched the wheels";
  // The wheels are black with a dark rim, on the grey road.
  ASSERT_GT(std::count(before.begin(), before.end(), 0) + std::count(before.begin(), before.end(), 8), 20)
      << "the inner wheels reach into the cells";
  for (auto help : {firstHelp, secondHelp}) {
    help(ctx);
    std::string label;
    for (int c = 37; c <= 46; ++c) label += static_cast<char>(s.printedAt(19, c));
    EXPECT_EQ(label, "SAMEN  90 ");
    int changed = 0;
    for (int py = y0, i = 0; py < y0 + 14; ++py)
      for (int px = x0; px < x0 + 80; ++px, ++i)
        if (s.attributeAt(px, py) != before[i]) {
          EXPECT_EQ(s.attributeAt(px, py), 8) << "at pixel " << px << ", " << py;
          ++changed;
        }
    EXPECT_GT(changed, 50) << "the label's strokes show";
  }
}

// ---------------------------------------------------------------- game j

TEST_F(PicturesTest, NineMenStandInNinePlacesAndTheTenthIsClosed) {
  startSeries(10, 6);
  auto manAt = [&](int x, int y) {
    const int a = ctx.screen().pixelAt(x + 100, y + 314);
    return a != 0 && a != 7;
  };
  // Eight men first use place 5 (top right); nine leave it empty.
  setSlots({{slot::operand1, 8}, {slot::operand2, 4}});
  showMen(ctx, 1);
  ASSERT_TRUE(manAt(1090, 40));
  ctx.game.rightStreak = 1;
  setSlots({{slot::operand1, 9}, {slot::operand2, 7}});
  showMen(ctx, 1);
  const int places[10][2] = {{0, 40},  {270, 40},  {540, 40},  {810, 40},  {1090, 40},
                             {0, 540}, {270, 540}, {540, 540}, {810, 540}, {1090, 540}};
  for (int k = 0; k < 10; ++k) {
    const auto [x, y] = places[k];
    EXPECT_EQ(manAt(x, y), k != 4) << "place " << k + 1;
  }
  // The closed place shows neither a sack nor a man.
  for (int x = 1085; x <= 1300; x += 5)
    for (int y = 45; y < 495; y += 10) ASSERT_EQ(ctx.screen().pixelAt(x, y), 7) << x << "," << y;
  EXPECT_TRUE(standardWindowInForce());
}

// ---------------------------------------------------------------- game b

struct LabelCase {
  int position, step, answer;
  int column;
  const char* shown;
};

class NumberLineLabels : public PicturesTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(NumberLineLabels, ShowMultiplesOfTheStepFromMinus99To998) {
  const LabelCase& lc = GetParam();
  startSeries(2, 1);
  setSlots({{slot::operand1, lc.position}, {slot::operand2, lc.step}, {slot::answer, lc.answer},
            {slot::extra1, 3}});
  drawNumberLine(ctx);
  const std::string row = device::textDump(ctx.screen())[8];
  EXPECT_EQ(row.substr(lc.column - 1, 3), lc.shown) << "row 9: " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Labels, NumberLineLabels,
    ::testing::Values(LabelCase{0, 2, 7, 3, " -4"},     // a negative multiple keeps its sign
                      LabelCase{0, 2, 7, 15, " -2"},
                      LabelCase{0, 2, 7, 27, "  0"},    // under the pointer
                      LabelCase{0, 2, 7, 33, "   "},    // 1 is no multiple of 2
                      LabelCase{0, 2, 7, 69, " ? "},    // the asked number
                      LabelCase{-96, 2, 0, 3, "   "},   // -100 would need four places
                      LabelCase{-96, 2, 0, 15, "-98"},
                      LabelCase{1002, 2, 0, 3, "998"},
                      LabelCase{1002, 2, 0, 15, "   "}));  // 1000

// ---------------------------------------------------------------- every game

struct GameCase {
  int game;
  int level;
};

class EveryPictureGame : public PicturesTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(EveryPictureGame, SceneAndHelpsStayOnThePageAndKeepTheStandardWindow) {
  const auto [game, level] = GetParam();
  startSeries(game, level);
  for (int problem = 0; problem < 3; ++problem) {
    setUpProblem(ctx);
    ASSERT_TRUE(standardWindowInForce()) << "scene of problem " << problem;
    ctx.game.attemptNumber = 0;
    ctx.game.givenAnswer = static_cast<std::int16_t>(ctx.problem[slot::answer] + 1);
    firstHelp(ctx);
    ASSERT_TRUE(standardWindowInForce()) << "first help";
    ctx.game.attemptNumber = 1;
    secondHelp(ctx);
    ASSERT_TRUE(standardWindowInForce()) << "second help";
    // The heart rectangle and the fish products keep to the page.
    if (game == 20) {
      EXPECT_LE(ctx.problem[slot::extra1] + 100 * ctx.problem[slot::operand2], 1300);
      EXPECT_LE(ctx.problem[slot::extra2] + 100 * ctx.problem[slot::operand1], 1070);
    }
    if (game == 15) {
      EXPECT_LE(2 * ctx.problem[slot::operand1], 20);
    }
    EXPECT_GE(ctx.screen().cursorRow(), 1);
    EXPECT_LE(ctx.screen().cursorRow(), 25);
    ++ctx.game.wrongStreak;  // the next problem is not the first of the series
  }
}

std::vector<GameCase> everyGameAndLevel() {
  std::vector<GameCase> cases;
  for (int game : {2, 3, 4, 6, 7, 9, 10, 13, 14, 15, 16, 18, 20, 21, 22, 24})
    for (int level : {1, 4, 8}) cases.push_back({game, level});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Games, EveryPictureGame, ::testing::ValuesIn(everyGameAndLevel()),
                         [](const auto& info) {
                           return "game" + std::to_string(info.param.game) + "level" +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace tov
