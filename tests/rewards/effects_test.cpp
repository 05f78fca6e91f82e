#include "rewards/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include "device/headless/headless.h"

namespace tov {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest()
      : quiet(std::cerr), stage(quiet.device) {
    screen().setGraphicsMode();
    screen().setWindow(-10, 20, 1320, 1260, true);
  }

  device::Screen& screen() { return dev.screen(); }
  std::set<int> attributesOnPage() {
    std::set<int> seen;
    for (int y = 0; y < device::kScreenHeight; ++y)
      for (int x = 0; x < device::kScreenWidth; ++x) seen.insert(screen().attributeAt(x, y));
    return seen;
  }

  device::QuietDevice quiet;
  device::HeadlessBackend& backend = quiet.backend;
  device::Device& dev = quiet.device;
  Stage stage;
};

TEST_F(EffectsTest, SpiralWithArgumentZeroPicksColoursAndBackground) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    dev.seedRandom(seed);
    screen().clearScreen();
    spiralEffect(stage, 0);
    // One line colour from 1 to 4 and its shadow eight further on.
    std::set<int> drawn = attributesOnPage();
    drawn.erase(0);
    ASSERT_EQ(drawn.size(), 2u) << seed;
    const int c = *drawn.begin();
    EXPECT_GE(c, 1);
    EXPECT_LE(c, 4);
    EXPECT_EQ(*drawn.rbegin(), c + 8);
    EXPECT_EQ(screen().palette()[0] % 8, 0);
  }
}

TEST_F(EffectsTest, SpiralWithOtherArgumentDrawsInBlackAndKeepsTheBackground) {
  screen().setPalette(0, 5);
  screen().drawLine(-10, 20, 1320, 1260, 3, device::LineStyle::FilledBox);
  spiralEffect(stage, 10);
  EXPECT_EQ(screen().palette()[0], 5);
  const std::set<int> drawn = attributesOnPage();
  EXPECT_EQ(drawn, (std::set<int>{0, 3, 8}));
}

TEST_F(EffectsTest, SpiralStaysInsideItsAreaAndLeavesItsEndWindow) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    dev.seedRandom(seed);
    screen().setWindow(-10, 20, 1320, 1260, true);
    screen().clearScreen();
    spiralEffect(stage, 0);
    // In the window (-10, 20)-(1600, 1260) every point lies beyond x = 50 and y = 50, so the
    // first 23 columns and 8 rows stay untouched.
    for (int y = 0; y < device::kScreenHeight; ++y)
      for (int x = 0; x < 23; ++x) ASSERT_EQ(screen().attributeAt(x, y), 0) << seed;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < device::kScreenWidth; ++x) ASSERT_EQ(screen().attributeAt(x, y), 0) << seed;
    // The spiral's own window is gone: (-10, 1260)-(1320, 20) spans the page again.
    EXPECT_EQ(screen().toPixelX(1320), 639);
    EXPECT_EQ(std::min(screen().toPixelY(1260), screen().toPixelY(20)), 0);
    EXPECT_EQ(std::max(screen().toPixelY(1260), screen().toPixelY(20)), 349);
  }
}

TEST_F(EffectsTest, LoopingCellsChooseAVariantAndStampTheCellAlongTheBand) {
  dev.seedRandom(3);
  int variant = 0;
  loopingCellEffect(stage, variant);
  EXPECT_GE(variant, 1);
  EXPECT_LE(variant, 4);
  EXPECT_EQ(screen().palette()[0] % 8, 0);
  // Cell 40 in face 8 + variant, stamped at every position of the band: far more face pixels
  // than the one cell has.
  const auto& cell = stage.pictures[2];
  ASSERT_FALSE(cell.empty());
  const long faceInCell = std::count(cell.pixels.begin(), cell.pixels.end(), 8 + variant);
  long faceOnPage = 0;
  for (int y = 0; y < device::kScreenHeight; ++y)
    for (int x = 0; x < device::kScreenWidth; ++x)
      faceOnPage += screen().attributeAt(x, y) == 8 + variant;
  EXPECT_GT(faceInCell, 0);
  EXPECT_GT(faceOnPage, 10 * faceInCell);
}

TEST_F(EffectsTest, LoopingCellsKeepAGivenVariantAndEndBackAtTheCell) {
  screen().setPalette(0, 7);
  int variant = 3;
  loopingCellEffect(stage, variant);
  EXPECT_EQ(variant, 3);
  EXPECT_EQ(screen().palette()[0], 7);
  // The way back ends at t = 0 around a centre that has drifted 241 steps from (570 - rx, 760):
  // (1052, 398.5), whatever the radii, and that last stamp lies on top.
  const auto& cell = stage.pictures[2];
  const int px = screen().toPixelX(1052), py = screen().toPixelY(398);
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x)
      ASSERT_EQ(screen().attributeAt(px + x, py + y), cell.pixels[y * cell.width + x]) << x << "," << y;
  EXPECT_GT(std::count(cell.pixels.begin(), cell.pixels.end(), 11), 0);
}

}  // namespace
}  // namespace tov
