/*
 * Sets the game, pupil and score by hand, calls showBanner and reads the text rows it leaves on
 * the screen together with the record kept in fastRecords. The harness script supplies the key
 * presses. Mode 9 is the invitation before a game and mode 10 the message that time is up, which
 * is also where a record can change hands.
 */
#include "play/banners.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace tov {
namespace {

TEST(Banner, FreePlayShowsNoNameAndNoRecord) {
  testing::Harness h("key x\n");
  h.ctx->play.game.currentGame = 12;
  h.ctx->play.game.gameScore = 3;
  showBanner(h.ctx->play, 9);
  EXPECT_EQ(h.row(18).substr(32, 18), "kan jij dat ook ? ");
  EXPECT_EQ(h.row(11).substr(18, 21), "super snel op en af  ");
  showBanner(h.ctx->play, 10);
  EXPECT_EQ(h.row(13).substr(18, 21), ".......de tijd is op.");
  // A score of 3 would beat the empty record, but without a pupil's name nothing is stored.
  EXPECT_EQ(h.ctx->play.game.fastRecords[0].bestScore, 0);
}

TEST(Banner, AnyScoreBeatsNoRecordAndAnEqualScoreTakesItOver) {
  testing::Harness h("key x\nkey x\n");
  h.ctx->play.game.currentGame = 25;
  h.ctx->play.game.pupilName = "Sanne";
  h.ctx->play.game.gameScore = 0;
  showBanner(h.ctx->play, 10);
  EXPECT_EQ(h.ctx->play.game.fastRecords[1].holderName, "Sanne");
  EXPECT_EQ(h.row(20).substr(32, 22), "een nieuw record ! ! !");
  // Game 25 keeps its record in slot 1, game 12 in slot 0.
  h.ctx->play.game.fastRecords[1] = {"Piet", 30};
  h.ctx->play.game.gameScore = 30;
  showBanner(h.ctx->play, 10);
  EXPECT_EQ(h.ctx->play.game.fastRecords[1].holderName, "Sanne");
  EXPECT_EQ(h.row(15).substr(18, 24), "Piet haalde  30  punten.");
  EXPECT_EQ(h.row(20).substr(32, 22), "een nieuw record ! ! !");
  EXPECT_EQ(h.row(21).substr(32, 17), "goed gedaan ! ! !") << "the praise under the record line";
}

TEST(Banner, PraiseWithoutARecordStandsOnTheRecordRow) {
  testing::Harness h("key x\n");
  h.ctx->play.game.currentGame = 12;
  h.ctx->play.game.pupilName = "Sanne";
  h.ctx->play.game.fastRecords[0] = {"Piet", 60};
  h.ctx->play.game.gameScore = 40;
  showBanner(h.ctx->play, 10);
  EXPECT_EQ(h.row(20).substr(32, 22), "goed gedaan ! ! !     ");
  EXPECT_EQ(h.row(21), std::string(80, ' '));
}

}  // namespace
}  // namespace tov
