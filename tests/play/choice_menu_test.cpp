/*
 * Runs the game choice menu from a key script whose "expect" lines check the text at a row and
 * column between the keys. The menu is given the letters of the games on offer, the playing time
 * as text and the pupil number; the tests then look at the state it leaves, the trace events and
 * single pixels.
 */
#include "play/choice_menu.h"

#include <gtest/gtest.h>

#include <set>

#include "device/snapshot.h"

#include "play/runner.h"
#include "support/harness.h"

namespace tov {
namespace {

using testing::Harness;

TEST(ChoiceMenu, FreePlayListsAllGamesInTwoColumns) {
  Harness h(R"(
expect 11 13 a + blokken bouwen
expect 20 13 j + mannetjes keren
expect 6 46 k + flits-splits
expect 20 46 z + super snel keren
expect 23 25 Druk op de letter van het spelletje
key S
)");
  // Filled in beforehand, so that the checks below show the menu clearing them.
  h.ctx->play.game.pupilName = "Jan";
  h.ctx->play.game.fastRecords[0] = {"Piet", 40};
  gameChoiceMenu(h.ctx->play, h.ctx->data, "", "20", kNoPupil);
  EXPECT_EQ(h.ctx->play.game.pupilName, "") << "free play has no pupil";
  EXPECT_EQ(h.ctx->play.game.fastRecords[0].bestScore, 0);
}

TEST(ChoiceMenu, TheEleventhGameOpensTheRightColumn) {
  // Twelve letters: a to j fill the ten rows of the left column, so m, the eleventh, opens the
  // right one at row 6 and n follows at row 7.
  Harness h("expect 20 13 j + mannetjes keren\nexpect 6 46 \"m + eraf\"\nexpect 7 46 n + schatten\nkey s\n");
  gameChoiceMenu(h.ctx->play, h.ctx->data, "abcdefghijmn", "20", 5);
}

// The letters a and q are not on offer and do nothing; f brings the banner. The first S returns to
// the menu, as the "expect" after it shows, and the second leaves the menu.
TEST(ChoiceMenu, StopOnTheBannerCancelsTheGameAndKeysOutsideTheMenuAreIgnored) {
  Harness h(R"(
key a q f
expect 11 19 erbij
expect 18 33 kan jij dat ook, Jan ?
key S
expect 11 13 f + erbij
key S
)");
  h.ctx->play.game.pupilName = "Jan";
  gameChoiceMenu(h.ctx->play, h.ctx->data, "fm", "20", 5);
  EXPECT_EQ(h.count("game"), 0);
}

TEST(ChoiceMenu, TheBannerShowsNothingOfTheMenusFigure) {
  Harness h("key f\nexpect 18 33 kan jij dat ook ?\nkey S\nkey S\n");
  // The strip between the frame's top and the inner area, where the top of the monkey's head
  // stands in the menu: on the banner it is the plain grey face.
  std::set<int> strip;
  bool seen = false;
  h.onWait = [&](device::Device& d) {
    // Only the first wait with the banner up is sampled. The dump's rows count from 0, so index 17
    // is the row that the script calls 18.
    if (seen || device::textDumpCp437(d.screen())[17].find("kan jij dat ook") == std::string::npos) return;
    seen = true;
    for (int y = 24; y <= 45; ++y)
      for (int x = 50; x <= 570; ++x) strip.insert(d.screen().attributeAt(x, y));
  };
  gameChoiceMenu(h.ctx->play, h.ctx->data, "fm", "20", 5);
  EXPECT_TRUE(seen);
  EXPECT_EQ(strip, std::set<int>{7});
}

TEST(ChoiceMenu, NoPlayingTimeEndsTheTurnAfterTheFirstGame) {
  Harness h("key m\nkey x\nkey S\nkey x\n");
  gameChoiceMenu(h.ctx->play, h.ctx->data, "m", " 0", kNoPupil);
  EXPECT_EQ(h.count("banner", {{"mode", 11}}), 1);
  // Each scripted key was used, so the turn did not end before its closing banner.
  EXPECT_TRUE(h.backend->scriptDone());
}

}  // namespace
}  // namespace tov
