// Whole games played by a simulated child who answers what the test tells it to.
#include "play/runner.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

#include "data/context_files.h"
#include "data/record_file.h"
#include "data/records.h"
#include "games/problem.h"
#include "games/sums.h"
#include "support/harness.h"

namespace tov {
namespace {

enum class Answer { right, wrong, reversed, space, stop, late };

// Watches the trace to know when the program waits for an answer, and types one.
class ChildBackend : public device::HeadlessBackend {
 public:
  ChildBackend(const std::filesystem::path& dir, std::ostream& messages, const std::string& start)
      : HeadlessBackend(*device::parseStartTime(start), std::nullopt, dir, messages) {}

  Context* ctx = nullptr;
  std::deque<Answer> plan;  // one entry per attempt; when empty, answers are right
  std::vector<std::string> events;
  bool inEntry = false;
  std::string pending;  // keys of the answer being typed
  double lateUntil = -1;

  void onTrace(const std::string& line) {
    const auto at = line.find("\"event\":\"");
    const std::string event = line.substr(at + 9, line.find('"', at + 9) - at - 9);
    events.push_back(line);
    if (event == "problem") inEntry = true;
    if (event == "judged")
      // Asked again unless the program showed the answer (it then counts as given).
      inEntry = line.find("\"right\":false") != std::string::npos &&
                ctx->game.givenAnswer != ctx->problem[slot::answer];
  }

  void waitPoint(device::WaitKind kind, device::Device& d) override {
    HeadlessBackend::waitPoint(kind, d);
    if (kind != device::WaitKind::KeyPollEmpty || !d.keys().empty()) return;
    if (lateUntil >= 0) {
      if (elapsed() < lateUntil) return;
      lateUntil = -1;
    }
    if (!pending.empty()) {
      d.keys().pushChar(static_cast<std::uint8_t>(pending.front()));
      pending.erase(0, 1);
      if (pending.empty()) inEntry = false;
      return;
    }
    if (!inEntry) {
      d.keys().pushChar('x');  // a banner or "press a key"
      return;
    }
    const Answer a = plan.empty() ? Answer::right : plan.front();
    if (!plan.empty()) plan.pop_front();
    const int answer = ctx->problem[slot::answer];
    const std::string digits = std::to_string(answer);
    switch (a) {
      case Answer::right: pending = digits; break;
      case Answer::wrong: pending = std::to_string((answer + 1) % static_cast<int>(std::pow(10, digits.size()))); break;
      case Answer::reversed: pending = std::string(digits.rbegin(), digits.rend()); break;
      case Answer::space: pending = " "; break;
      case Answer::stop: pending = "S"; break;
      case Answer::late:
        lateUntil = elapsed() + 400;
        pending = digits;
        return;
    }
    if (pending == digits && a == Answer::wrong) pending = digits == "0" ? "1" : "0";
  }
};

class TraceBuffer : public std::stringbuf {
 public:
  std::function<void(const std::string&)> onLine;
  std::string line;
  int overflow(int c) override {
    if (c == '\n') {
      onLine(line);
      line.clear();
    } else if (c != EOF) {
      line += static_cast<char>(c);
    }
    return c;
  }
};

struct Game {
  explicit Game(int game, int level = 0, const std::string& start = "2025-09-01 09:00:00")
      : dir(testing::freshDirectory("game")), backend(dir, messages, start),
                                           dev(backend), trace(&buffer), ctx(dev) {
    buffer.onLine = [this](const std::string& l) { backend.onTrace(l); };
    backend.ctx = &ctx;
    dev.setTrace(&trace);
    dev.seedRandom(7);
    ctx.settings.dataDir = dir;
    ctx.calibrationCount = 600;
    ctx.animationSpeed = 0;
    ctx.screen().setGraphicsMode();
    ctx.screen().setWindow(-10, 20, 1320, 1260, true);
    ctx.game.currentGame = static_cast<std::int16_t>(game);
    if (level > 0) {
      ctx.game.currentLevel = 1;  // not the first game of the run
      ctx.game.startLevels[game] = static_cast<std::int16_t>(level);
    }
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& e : backend.events) n += e.find(text) != std::string::npos;
    return n;
  }

  std::filesystem::path dir;
  std::ostringstream messages;
  ChildBackend backend;
  device::Device dev;
  TraceBuffer buffer;
  std::ostream trace;
  Context ctx;
};

TEST(Runner, FiveRightRaiseTheLevelAndTheResultIsStored) {
  Game g(6, 3);
  ASSERT_TRUE(prepareDataFiles(g.ctx).status.ok());
  runGame(g.ctx, 5);
  EXPECT_GE(g.count("\"event\":\"reward\""), 2);
  EXPECT_GE(g.ctx.game.currentLevel, 5);
  EXPECT_GE(g.ctx.game.elapsedSeconds, 300);
  EXPECT_EQ(g.ctx.game.startLevels[6], g.ctx.game.currentLevel);
  RecordFile<ResultRecord> results;
  ASSERT_TRUE(results.open(dataDirectory(g.ctx)).ok());
  const auto first = results.read(1);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->pupilNumber, 5);
  EXPECT_EQ(first->gameNumber, 6);
  EXPECT_EQ(first->score, g.ctx.game.gameScore);
  EXPECT_EQ(first->level, g.ctx.game.currentLevel);
  EXPECT_TRUE(results.read(2)->isEnd());
}

TEST(Runner, OnlyTheFirstAttemptCounts) {
  Game g(13, 2);
  // Wrong, then right at the second try: no score, streaks broken; then S.
  g.backend.plan = {Answer::wrong, Answer::right, Answer::right, Answer::stop};
  runGame(g.ctx, kNoPupil);
  EXPECT_EQ(g.ctx.game.gameScore, 1);
  EXPECT_EQ(g.count("\"right\":false,\"attempt\":0,\"rightStreak\":0,\"wrongStreak\":1"), 1);
  EXPECT_EQ(g.count("\"right\":true,\"attempt\":1,\"rightStreak\":0,\"wrongStreak\":1,\"score\":0"), 1);
  EXPECT_EQ(g.count("\"right\":true,\"attempt\":0,\"rightStreak\":1,\"wrongStreak\":0,\"score\":1"), 1);
  EXPECT_EQ(g.count("\"mode\":11"), 1) << "stopped with S";
}

TEST(Runner, FiveWrongLowerTheLevelButNotBelowOne) {
  for (int start : {3, 1}) {
    Game g(6, start);
    for (int i = 0; i < 5; ++i)
      g.backend.plan.insert(g.backend.plan.end(), {Answer::wrong, Answer::wrong, Answer::wrong});
    g.backend.plan.push_back(Answer::stop);
    runGame(g.ctx, kNoPupil);
    EXPECT_EQ(g.ctx.game.currentLevel, std::max(1, start - 1)) << start;
    EXPECT_EQ(g.ctx.game.startLevels[6], std::max(1, start - 1));
  }
}

TEST(Runner, StopWritesNoResult) {
  Game g(6, 2);
  ASSERT_TRUE(prepareDataFiles(g.ctx).status.ok());
  g.backend.plan = {Answer::right, Answer::stop};
  runGame(g.ctx, 5);
  EXPECT_EQ(g.ctx.dataCounters.nextResultSlot, 1);
  EXPECT_EQ(g.count("\"event\":\"result\""), 0);
  EXPECT_EQ(g.ctx.game.startLevels[6], 2);
}

TEST(Runner, FreePlayStoresNothing) {
  Game g(6, 1);
  ASSERT_TRUE(prepareDataFiles(g.ctx).status.ok());
  runGame(g.ctx, kNoPupil);
  EXPECT_EQ(g.count("\"event\":\"result\""), 0);
  EXPECT_EQ(std::filesystem::file_size(g.dir / "tovres.dat"), 10u);
}

TEST(Runner, AnAnswerAfterThe300SecondsIsNotJudged) {
  Game g(6, 1);
  g.backend.plan = {Answer::right, Answer::late};
  runGame(g.ctx, kNoPupil);
  EXPECT_EQ(g.count("\"event\":\"judged\""), 1);
  EXPECT_EQ(g.ctx.game.gameScore, 1);
  EXPECT_EQ(g.count("\"mode\":10"), 1);
}

TEST(Runner, AGameAcrossMidnightStillEndsAfter300Seconds) {
  Game g(13, 1, "2025-09-01 23:58:00");
  runGame(g.ctx, kNoPupil);
  EXPECT_GE(g.ctx.game.elapsedSeconds, 300);
  EXPECT_LT(g.backend.elapsed(), 400);
  EXPECT_EQ(g.count("\"mode\":10"), 1);
}

TEST(Runner, EstimatesGetFourTriesUpToLevelFourAndFiveAbove) {
  for (const auto& [level, tries] : {std::pair{3, 4}, std::pair{5, 5}}) {
    Game g(14, level);
    for (int i = 0; i < tries; ++i) g.backend.plan.push_back(Answer::wrong);
    g.backend.plan.push_back(Answer::stop);
    runGame(g.ctx, kNoPupil);
    EXPECT_EQ(g.count("\"event\":\"judged\""), tries) << level;
    EXPECT_EQ(g.count("\"attempt\":" + std::to_string(tries - 1) + ",\"rightStreak\":0,\"wrongStreak\":1"), 1)
        << "the last try shows the answer and counts as wrong";
    EXPECT_EQ(g.count("\"event\":\"problem\""), 2) << "then the next problem";
  }
}

TEST(Runner, ReversedDigitsAndSpaceAreWrong) {
  Game g(6, 5);  // two-digit answers
  g.backend.plan = {Answer::reversed, Answer::space, Answer::right, Answer::stop};
  runGame(g.ctx, kNoPupil);
  EXPECT_EQ(g.count("\"event\":\"notice\"") , 1) << "het goede antwoord is omgekeerd";
  EXPECT_EQ(g.count("\"code\":1"), 1);
  EXPECT_EQ(g.count("\"right\":false,\"attempt\":0"), 1);
  EXPECT_EQ(g.count("\"given\":-1,\"right\":false,\"attempt\":1"), 1);
}

TEST(Runner, SecondRewardPlacesTheSavedPicture) {
  Game g(6, 2);
  runGame(g.ctx, kNoPupil);
  ASSERT_GE(g.count("\"event\":\"reward\""), 2);
  EXPECT_TRUE(g.ctx.game.seriesPictureReady);
  EXPECT_FALSE(g.ctx.pictures[3].empty());
}

}  // namespace
}  // namespace tov

namespace tov {
namespace {

TEST(AnswerEntry, BackspaceAtTheFirstDigitStaysThere) {
  testing::Harness h("key Backspace\nkey Backspace\ntype 4\nkey Backspace\ntype 47\n");
  h.ctx->game.currentGame = 6;
  h.ctx->problem[slot::answer] = 47;
  h.ctx->game.gameStartTime = static_cast<std::int32_t>(h.ctx->dev.secondsSinceMidnight());
  enterAnswer(*h.ctx, 340, 308, 5, 11, 8, 0);
  EXPECT_EQ(h.ctx->game.givenAnswer, 47);
  EXPECT_TRUE(h.backend->scriptDone());
}

}  // namespace
}  // namespace tov
