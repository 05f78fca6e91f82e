// Every sum game at every level, played by a child who answers at random: each
// game must end on time, on the page and with the standard window.
#include <gtest/gtest.h>

#include "games/problem.h"
#include "play/runner.h"
#include "support/child.h"

namespace tov {
namespace {

using testing::Answer;

TEST(Soak, EverySumGameAtEveryStageEndsOnTime) {
  const int games[] = {2, 3, 4, 6, 7, 9, 10, 13, 14, 15, 16, 18, 20, 21, 22, 24};
  std::uint64_t seed = 1;
  for (int game : games) {
    for (int level = 1; level <= 8; ++level) {
      testing::ChildGame g(game, level);
      g.dev.seedRandom(seed++);
      for (int k = 0; k < 200; ++k) {
        const double r = g.dev.random();
        g.backend.plan.push_back(r < 0.6 ? Answer::right : r < 0.85 ? Answer::wrong
                                 : r < 0.95 ? Answer::reversed : Answer::space);
      }
      runGame(g.ctx.play, g.ctx.data, kNoPupil);
      SCOPED_TRACE("game " + std::to_string(game) + " level " + std::to_string(level));
      EXPECT_GE(g.ctx.play.game.elapsedSeconds, 300);
      EXPECT_LT(g.backend.elapsed(), 600) << "the game ran far past its time";
      EXPECT_EQ(g.count("banner", {{"mode", 10}}), 1);
      EXPECT_EQ(g.ctx.screen().toPixelX(1320), 639) << "the standard window is back";
      EXPECT_EQ(g.ctx.screen().toPixelY(1260), 349);
      EXPECT_TRUE(g.messages.str().empty()) << g.messages.str();
    }
  }
}

}  // namespace
}  // namespace tov
