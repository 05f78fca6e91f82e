// The game runner's rules in one table: where a game starts, when a series ends, how the level
// moves, when the reward plays, when the game ends, what is stored and when the closing banner
// comes. A child types a planned answer whenever the trace says a problem is asked; the test
// looks only at what the program shows: trace events, the screen at each press-a-key and the
// results file.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_store.h"
#include "device/headless/headless.h"
#include "device/snapshot.h"
#include "figures/stage.h"
#include "games/game_context.h"
#include "play/runner.h"
#include "support/child.h"
#include "support/harness.h"
#include "support/trace.h"

namespace tov {
namespace {

constexpr int kGame = 6;  // game f: one sum a problem, three attempts

bool onScreen(const std::vector<std::string>& rows, std::string_view text) {
  for (const auto& r : rows)
    if (r.find(text) != std::string::npos) return true;
  return false;
}

// What one game looked like from outside.
struct Played {
  std::string levels;       // the levels the problems were asked at, repeats left out: "3 4"
  std::string levelEvents;  // the level events of the trace: "3>4"
  int fiveRightScreens = 0;
  int rewardScenes = 0;
  double bannerAt = -1;  // game seconds at which the closing banner waited for a key
  std::vector<std::string> banner;  // its screen text
};

// A child who follows a plan, attempt by attempt: R types the right answer, W a wrong one, S the
// stop key; "@N" waits until the game has run N seconds before the next key. When the plan is used
// up the child types no more answers, so the game runs out of time. Every other wait for a key
// (a banner, "5 keer goed!") is answered at once.
class PlannedChild : public device::HeadlessBackend {
 public:
  PlannedChild(const std::filesystem::path& dir, std::ostream& messages)
      : HeadlessBackend(*device::parseStartTime("2025-09-01 09:00:00"), std::nullopt, dir,
                        messages) {}

  void start(std::string plan) {
    plan_ = std::move(plan);
    played = {};
    level_.clear();
    gameStart_ = elapsed();
    asked_ = false;
    typing_.clear();
  }

  void onTrace(const std::string& line) {
    const testing::Event e = testing::Event::parse(line);
    const std::string event = e.value("event", "");
    if (event == "problem") {
      const std::string level = e["level"].dump();
      if (level != level_) played.levels += (played.levels.empty() ? "" : " ") + level;
      level_ = level;
      answer_ = e["answer"].dump();
      attempts_ = 0;
      asked_ = true;
    } else if (event == "judged") {
      // Asked again after a wrong answer, unless it was the third: then the answer is shown.
      asked_ = !e.value("right", true) && ++attempts_ < 3;
    } else if (event == "level") {
      played.levelEvents += (played.levelEvents.empty() ? "" : " ") + e["from"].dump() + ">" +
                            e["to"].dump();
    } else if (event == "reward") {
      ++played.rewardScenes;
    }
  }

  void waitPoint(device::WaitKind kind, device::Device& d) override {
    HeadlessBackend::waitPoint(kind, d);
    if (kind != device::WaitKind::KeyPollEmpty || !d.keys().empty()) return;
    if (!typing_.empty()) {
      d.keys().pushChar(static_cast<std::uint8_t>(typing_.front()));
      typing_.erase(0, 1);
      return;
    }
    if (asked_) {
      // Once the game's seconds, rounded, reach 300 the entry gives up without a key.
      if (gameSeconds() >= 299.5)
        asked_ = false;
      else
        answer(d);
      return;
    }
    const auto rows = device::textDump(d.screen());
    if (onScreen(rows, "5 keer goed!")) ++played.fiveRightScreens;
    if (played.bannerAt < 0 &&
        (onScreen(rows, "de tijd is op") || onScreen(rows, "de S van STOP"))) {
      played.bannerAt = gameSeconds();
      played.banner = rows;
    }
    d.keys().pushChar('x');
  }

  Played played;

 private:
  double gameSeconds() const { return elapsed() - gameStart_; }

  void answer(device::Device& d) {
    plan_.erase(0, plan_.find_first_not_of(' '));
    if (plan_.empty()) return;  // the child waits for the end
    if (plan_[0] == '@') {
      std::size_t used = 0;
      const double until = std::stod(plan_.substr(1), &used);
      if (gameSeconds() < until) return;
      plan_.erase(0, used + 1);
      return answer(d);
    }
    const char step = plan_[0];
    plan_.erase(0, 1);
    if (step == 'S') {
      typing_ = "S";
    } else if (step == 'R') {
      typing_ = answer_;
    } else {
      ASSERT_EQ(step, 'W') << "unknown step in the plan";
      // The same number of digits, and never the digits of the answer reversed.
      const int value = std::stoi(answer_);
      const int limit = static_cast<int>(std::pow(10, answer_.size()));
      typing_ = std::to_string((value + 1) % limit);
      typing_.insert(0, answer_.size() - typing_.size(), '0');
    }
    asked_ = false;
    d.keys().pushChar(static_cast<std::uint8_t>(typing_.front()));
    typing_.erase(0, 1);
  }

  std::string plan_;
  std::string level_;
  double gameStart_ = 0;
  bool asked_ = false;
  std::string answer_;
  int attempts_ = 0;
  std::string typing_;
};

// Where the game starts from: the level of the game played before in this run (0: this is the
// first game of the run) and this game's entry among the kept levels.
struct Start {
  int lastGameLevel;
  int kept;
};
constexpr Start at(int level) { return {1, level}; }  // a later game of the run
constexpr Start firstGame{0, 5};                         // kept level 5 from a turn before
constexpr Start firstFree{0, 0};                         // free play: nothing kept yet
constexpr Start unplayed{4, 0};                          // a later game, this one not yet played

constexpr int kPupil = 5;
constexpr int kFree = kNoPupil;  // free play
constexpr int kNobody = 0;       // no pupil number at all
constexpr bool yes = true, no = false;
constexpr double kAnyTime = -1;

struct Row {
  const char* name;
  Start start;
  int pupil;
  const char* plan;
  const char* levels;  // the levels played at, in order
  int rewards;         // "5 keer goed!" screens, each followed by a reward scene
  int kept;            // the level in the result and where the next play of the game starts
  double banner;       // game seconds at which the closing banner shows
  bool result;         // one result record written
  int score;           // answers right at the first try: on the banner and in the result
};

// The time-out: the answer entry gives up once the game's seconds, rounded, reach 300, that is
// at 299.5 s; the runner then waits one second before the banner.
const Row kRows[] = {
    // start    pupil    plan                      levels   rewards  kept  banner    result  score
    {"five right raise the level by one",
     at(3),     kPupil,  "RRRRR @60 S",            "3 4",   1,       4,    60,       no,     5},
    {"four right keep the level",
     at(3),     kPupil,  "RRRR @60 S",             "3",     0,       3,    60,       no,     4},
    {"a new series after a reward",
     at(3),     kFree,   "RRRRR RRRR @150 S",      "3 4",   1,       4,    150,      no,     9},
    {"two rewards",
     at(3),     kFree,   "RRRRR RRRRR @150 S",     "3 4 5", 2,       5,    150,      no,     10},
    {"five wrong lower the level by one",
     at(3),     kPupil,  "WR WR WR WR WR @60 S",   "3 2",   0,       2,    60,       no,     0},
    {"four wrong keep the level",
     at(3),     kPupil,  "WR WR WR WR @60 S",      "3",     0,       3,    60,       no,     0},
    {"a right answer breaks the wrong series",
     at(3),     kFree,   "WR WR WR WR R WR @60 S", "3",     0,       3,    60,       no,     1},
    {"level 1 is the floor",
     at(1),     kFree,   "WR WR WR WR WR @60 S",   "1",     0,       1,    60,       no,     0},
    {"level 8 is the top and still rewards",
     at(8),     kFree,   "RRRRR @60 S",            "8",     1,       8,    60,       no,     5},
    {"the first game of the run starts at 1",
     firstGame, kFree,   "@10 S",                  "1",     0,       1,    10,       no,     0},
    {"the first game of free play starts at 1",
     firstFree, kFree,   "RRRRR @60 S",            "1 2",   1,       2,    60,       no,     5},
    {"a game not yet played starts at 1",
     unplayed,  kFree,   "@10 S",                  "1",     0,       1,    10,       no,     0},
    {"time up: a wait, the result",
     at(3),     kPupil,  "RR",                     "3",     0,       3,    300.5,    yes,    2},
    {"time up in free play: no result",
     at(3),     kFree,   "RR",                     "3",     0,       3,    300.5,    no,     2},
    {"time up without a pupil number: no result",
     at(3),     kNobody, "RR",                     "3",     0,       3,    300.5,    no,     2},
    // Typed at 299.2 s: after the half-second wait that ends every entry the game has run 300 s.
    {"an answer finished after 300 s is not judged",
     at(3),     kPupil,  "RRRR @299.2 R",          "3",     0,       3,    300.7,    yes,    4},
    // Judged at 298 s: the level still rises and the reward plays, then the game is over.
    {"a fifth right just before 300 s",
     at(3),     kPupil,  "RRRR @297 R",            "3 4",   1,       4,    kAnyTime, yes,    5},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// "3 4 5" -> "3>4 4>5"
std::string steps(const std::string& levels) {
  std::istringstream in(levels);
  std::string from, to, out;
  in >> from;
  while (in >> to) {
    out += (out.empty() ? "" : " ") + from + ">" + to;
    from = to;
  }
  return out;
}

class RunnerRules : public ::testing::TestWithParam<Row> {};

TEST_P(RunnerRules, Game) {
  const Row& row = GetParam();
  const auto dir = testing::freshDirectory("rules");
  std::ostringstream messages;
  PlannedChild child(dir, messages);
  device::Device dev(child);
  testing::TraceBuffer buffer;
  buffer.onLine = [&](const std::string& line) { child.onTrace(line); };
  std::ostream trace(&buffer);
  dev.setTrace(&trace);
  dev.seedRandom(7);

  // The runner's parts as the game choice menu leaves them before a game.
  Stage stage(dev);
  stage.pace.calibrationCount = 600;
  stage.pace.animationSpeed = 0;
  dev.screen().setGraphicsMode();
  dev.screen().setWindow(-10, 20, 1320, 1260, true);
  GameContext play(stage);
  DataStore data(dir);
  ASSERT_TRUE(prepareDataFiles(data).status.ok());
  play.game.currentGame = kGame;
  play.game.currentLevel = static_cast<std::int16_t>(row.start.lastGameLevel);
  play.game.startLevels[kGame] = static_cast<std::int16_t>(row.start.kept);

  child.start(row.plan);
  runGame(play, data, row.pupil);
  const Played game = child.played;
  bool slotsCleared = true;
  for (int n = 1; n <= slot::count; ++n) slotsCleared = slotsCleared && play.problem[n] == 0;

  // Where the next play of the same game starts.
  child.start("S");
  runGame(play, data, kNoPupil);
  const std::string nextStart = child.played.levels;

  EXPECT_EQ(game.levels, row.levels);
  EXPECT_EQ(game.levelEvents, steps(row.levels));
  EXPECT_EQ(game.fiveRightScreens, row.rewards);
  EXPECT_EQ(game.rewardScenes, row.rewards);
  EXPECT_EQ(nextStart, std::to_string(row.kept)) << "the level kept for the next play";
  EXPECT_TRUE(slotsCleared) << "the problem slots are cleared at the end of the game";

  const bool stopped = std::string_view(row.plan).ends_with("S");
  ASSERT_GE(game.bannerAt, 0) << "no closing banner";
  if (row.banner != kAnyTime) {
    EXPECT_GE(game.bannerAt, row.banner);
    EXPECT_LT(game.bannerAt, row.banner + 0.5) << "drawing the banner takes a moment, no more";
  }
  if (stopped) {
    EXPECT_TRUE(onScreen(game.banner, ".......de S van STOP."));
  } else {
    EXPECT_TRUE(onScreen(game.banner, ".......de tijd is op."));
    EXPECT_TRUE(onScreen(game.banner, "je kwam op nivo  " + std::to_string(row.kept) +
                                          "  en je hebt  " + std::to_string(row.score) +
                                          "  punten."));
  }

  // Five two-byte fields a record: pupil, game, date code, score, level; then the end record.
  std::ifstream results(dir / "tovres.dat", std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(results), {}};
  auto field = [&](int record, int n) {
    const std::size_t at = (record - 1) * 10 + 2 * n;
    return static_cast<std::int16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
  };
  ASSERT_EQ(bytes.size(), row.result ? 20u : 10u);
  if (row.result) {
    EXPECT_EQ(field(1, 0), row.pupil);
    EXPECT_EQ(field(1, 1), kGame);
    EXPECT_EQ(field(1, 2), 500 * (2025 - 1990) + 31 * 9 + 1);
    EXPECT_EQ(field(1, 3), row.score);
    EXPECT_EQ(field(1, 4), row.kept);
  }
  EXPECT_EQ(field(row.result ? 2 : 1, 0), 32767) << "the file ends with its end record";
  EXPECT_TRUE(messages.str().empty()) << messages.str();
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerRules, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace tov
