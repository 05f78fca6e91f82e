// The monkey game: the sum entry stage by stage with its notices, the sums the hundred field
// refuses, the monkey's jump, and whole games played by a child who makes sums.
#include "games/monkey.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "data/data_store.h"
#include "data/record_file.h"
#include "data/records.h"
#include "device/snapshot.h"
#include "games/playfield.h"
#include "games/problem.h"
#include "play/runner.h"
#include "support/child.h"
#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

using testing::Event;

int intField(const Event& e, const char* key) { return e.value(key, -999); }

// A child who makes sums: "C" catches the monkey, "M" misses it by one square, anything else is
// typed as it stands ('\b' is Backspace). A notice is read until it goes away by itself; every
// other wait for a key (a banner, "5 keer goed!", a cartoon) gets a key at once.
struct MonkeyChild {
  explicit MonkeyChild(int level = 0) : g(games::x, level) {
    g.backend.steer = [this](device::Device& d) { return steer(d); };
  }

  bool steer(device::Device& d) {
    const auto& events = g.backend.events;
    for (; seen < events.size(); ++seen) {
      const Event& e = events[seen];
      const std::string kind = e.value("event", "");
      if (kind == "sum") {
        asking = true;
        if (typing.empty()) typing = nextMove();
      } else if (kind == "sumKey") {
        const int stage = intField(e, "stage");
        asking = stage >= 1 && stage <= 8;
        if (asking && typing.empty()) typing = nextMove();  // a refused sum: the next try
      } else if (kind == "notice") {
        notices.push_back(intField(e, "code"));
        noticeRows.push_back(rowText(d, 20));
        asking = false;
        reading = true;
      } else if (kind != "tone") {
        asking = false;
      }
      if (watch) watch(e, d);
    }
    if (reading && !asking) return true;  // the notice goes after 4 seconds
    reading = false;
    if (!asking) {
      d.keys().pushChar('x');
      return true;
    }
    if (typing.empty()) return true;
    d.keys().pushChar(static_cast<std::uint8_t>(typing.front()));
    typing.erase(0, 1);
    return true;
  }

  static std::string rowText(device::Device& d, int row) {
    return device::textDump(d.screen())[row - 1];
  }

  std::string nextMove() {
    std::string move = "C";
    if (!moves.empty()) {
      move = moves.front();
      moves.pop_front();
    }
    const ProblemState& p = g.ctx.play.problem;
    const int own = p[monkeyslot::own], monkey = p[monkeyslot::monkey];
    int target = 0;
    if (move == "C") target = monkey;
    else if (move == "M") target = monkey > 1 ? monkey - 1 : monkey + 1;
    else return move;
    return target >= own ? "+" + std::to_string(target - own) + "="
                         : "-" + std::to_string(own - target) + "=";
  }

  int count(std::string_view event, const Event& fields = Event::object()) const {
    return g.count(event, fields);
  }

  testing::ChildGame g;
  std::deque<std::string> moves;
  std::string typing;
  std::vector<int> notices;
  std::vector<std::string> noticeRows;  // row 20 while each notice was shown
  std::function<void(const Event& event, device::Device& d)> watch;
  std::size_t seen = 0;
  bool asking = false, reading = false;
};

// The sum entry on its own, from square 12 with the monkey on 50.
struct SumOnTwelve {
  explicit SumOnTwelve(const std::string& keys) {
    child.moves = {keys, "S"};
    GameContext& ctx = child.g.ctx.play;
    ctx.game.currentLevel = 1;
    ctx.game.gameStartTime = ctx.dev.secondsSinceMidnight();
    drawPlayfield(ctx);
    ctx.problem[monkeyslot::own] = 12;
    ctx.problem[monkeyslot::monkey] = 50;
    drawMonkeyField(ctx, 12, 50);
    // Every sum that reaches a square ends the entry; a refusal or the end of the keys leads
    // to the stop.
    result = chooseSum(ctx);
    if (result.end == ChosenSum::End::reached) child.moves.clear();
  }
  MonkeyChild child;
  ChosenSum result;
};

TEST(MonkeySum, TheHundredFieldRefusesWhatItCannotReach) {
  struct Case {
    const char* keys;
    std::vector<int> notices;
    int reached;  // 0: refused, the child stopped
  };
  const Case cases[] = {
      {"-20=", {5}, 0},  {"x9=", {5}, 0},   {":5=", {6}, 0},  {":0=", {7}, 0},
      {":12=", {6}, 0},  {":4=", {}, 3},    {"+0=", {}, 12},  {"-11=", {}, 1},
      {"-12=", {5}, 0},  {"+88=", {}, 100}, {"+89=", {5}, 0}, {"*8=", {}, 96},
      {"=5=", {}, 17},   {"_2=", {}, 10},   {";6=", {}, 2},   {":1=", {}, 12},
      {"X1=", {}, 12},   {"+007=", {}, 19},
      // Leading zeros are no part of the number: only one above 999 is too large.
      {"+0003=", {}, 15}, {"+00088=", {}, 100}, {"-0011=", {}, 1}, {"+0999=", {5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SumOnTwelve sum(c.keys);
    EXPECT_EQ(sum.child.notices, c.notices);
    if (c.reached == 0) {
      EXPECT_EQ(sum.result.end, ChosenSum::End::stopped);
      EXPECT_EQ(sum.child.g.ctx.play.game.lastKey, "S");
    } else {
      EXPECT_EQ(sum.result.end, ChosenSum::End::reached);
      EXPECT_EQ(sum.result.square, c.reached);
      EXPECT_EQ(sum.child.g.ctx.play.game.givenAnswer, c.reached);
    }
  }
}

TEST(MonkeySum, NoticesSayWhatToTypeAndARefusedSumStartsAgainAtTheOperator) {
  // Minus 20 from 12: the notice names the square that is not there; then the sum starts
  // again at the operator and plus 4 reaches 16.
  SumOnTwelve sum("-20=+4=");
  ASSERT_EQ(sum.child.noticeRows.size(), 1u);
  EXPECT_NE(sum.child.noticeRows[0].find("-8  past niet op het 100 veld"), std::string::npos)
      << sum.child.noticeRows[0];
  EXPECT_EQ(sum.result.square, 16);
  EXPECT_EQ(sum.child.count("sumKey", {{"key", "="}, {"stage", 1}, {"number", "20"}, {"notice", 5}}),
            1);

  struct Case {
    const char* keys;
    int notice;
    const char* text;  // on row 20 while it is shown; "" for the empty box
  };
  const Case cases[] = {
      {"a", 16, "druk op:    +   -   x   :"},
      {"+=", 18, "druk op:  een cijfer   of   ="},      // "=" right after the operator
      {"+a", 17, "druk  op  een  cijfer"},
      {"+1a", 18, "druk op:  een cijfer   of   ="},
      {"+12a", 19, "druk  op   ="},
      {"+123a", 20, ""},
      {"+1234", 4, "dit getal is veel te groot"},       // a number above 999
      {"+1000", 4, "dit getal is veel te groot"},
      {"+000001", 4, "dit getal is veel te groot"},     // a sixth digit, whatever its value
      {"+0003a", 20, ""},
      {":0=", 7, "delen door    0    kan niet"},
      {":5=", 6, "deze deling past niet op het 100 veld"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SumOnTwelve s(c.keys);
    ASSERT_EQ(s.child.notices, std::vector<int>{c.notice});
    const std::string row = s.child.noticeRows[0].substr(22, 40);
    if (*c.text)
      EXPECT_NE(row.find(c.text), std::string::npos) << row;
    else
      EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << row;
  }
}

TEST(MonkeySum, ANumberTooLargeIsClearedAndBackspaceGoesBackToTheOperator) {
  // After the notice the number is empty: "=" asks for a digit.
  SumOnTwelve four("+1234=");
  EXPECT_EQ(four.child.notices, (std::vector<int>{4, 18}));
  // Two digits taken back, then the operator: minus 3 from 12.
  SumOnTwelve back("+57\b\b\b-3=");
  EXPECT_TRUE(back.child.notices.empty());
  EXPECT_EQ(back.result.square, 9);
  EXPECT_EQ(back.child.count("sumKey", {{"key", "Backspace"}, {"stage", 1}}), 1);
  // The sum line reads 12 - 3 = 9: the digits taken back are gone.
  const auto& s = back.child.g.ctx.screen();
  auto lit = [&](int x1, int x2) {
    int n = 0;
    for (int y = 308; y < 333; ++y)
      for (int x = x1; x < x2; ++x) n += s.attributeAt(x, y) != 0;
    return n;
  };
  EXPECT_GT(lit(210, 265), 0) << "12";
  EXPECT_GT(lit(302, 327), 0) << "-";
  EXPECT_GT(lit(360, 385), 0) << "3";
  EXPECT_EQ(lit(390, 415), 0) << "no second digit";
  EXPECT_GT(lit(435, 460), 0) << "=";
  EXPECT_GT(lit(490, 515), 0) << "9";
}

// How a square looks on the screen: the colour near its lower right corner, away from faces and
// numbers.
int faceOf(const device::Screen& s, int square) {
  const int x = 150 + 100 * ((square - 1) % 10), y = 100 + 100 * ((square - 1) / 10);
  return s.attributeAt(s.toPixelX(x + 84), s.toPixelY(y + 74));
}

TEST(MonkeyField, TheTrailTheOwnSquareAndTheMonkey) {
  testing::ChildGame g(games::x, 1);
  GameContext& ctx = g.ctx.play;
  ctx.game.currentLevel = 1;
  drawPlayfield(ctx);
  drawMonkeyField(ctx, 34, 20);
  const auto& s = ctx.screen();
  EXPECT_EQ(faceOf(s, 1), 4);
  EXPECT_EQ(faceOf(s, 33), 4);
  EXPECT_EQ(faceOf(s, 34), 4) << "the own square in the trail's colour";
  EXPECT_EQ(faceOf(s, 35), 7);
  EXPECT_EQ(faceOf(s, 100), 7);
  EXPECT_EQ(device::textDump(s)[8].substr(28, 3), " 34") << "its number";
  // The monkey below the own square sits on the trail; above it on black.
  EXPECT_EQ(faceOf(s, 20), 15);
  drawMonkeyField(ctx, 12, 20);
  EXPECT_EQ(faceOf(s, 20), 0);
  EXPECT_EQ(faceOf(s, 33), 7) << "the trail shrinks with a move back";
}

// Where the monkey's brown is on the screen at every pause and tone of a jump.
class WatchingBackend : public device::HeadlessBackend {
 public:
  struct Sighting {
    double x = 0, y = 0;  // the middle of the brown, in window units
    int pixels = 0;
  };
  explicit WatchingBackend(std::ostream& messages)
      : HeadlessBackend(*device::parseStartTime("2025-09-01 09:00:00"), std::nullopt,
                        testing::freshDirectory("jump"), messages) {}
  void sleep(double seconds, device::Device& d) override {
    look(d);
    HeadlessBackend::sleep(seconds, d);
  }
  void tone(double hertz, double seconds, device::Device& d) override {
    ++tones;
    look(d);
    HeadlessBackend::tone(hertz, seconds, d);
  }
  void look(device::Device& d) {
    const auto& s = d.screen();
    Sighting seen;
    for (int y = 0; y < device::kScreenHeight; ++y)
      for (int x = 0; x < device::kScreenWidth; ++x)
        if (s.attributeAt(x, y) == 6) {
          ++seen.pixels;
          seen.x += x;
          seen.y += y;
        }
    if (seen.pixels > 0) {
      seen.x = (seen.x / seen.pixels) * 1330.0 / 640 - 10;
      seen.y = (seen.y / seen.pixels) * 1240.0 / 350 + 20;
    }
    sightings.push_back(seen);
  }
  std::vector<Sighting> sightings;
  int tones = 0;
};

TEST(MonkeyJump, TheMonkeyIsInSightAtEveryStepOfItsPath) {
  struct Case {
    int from, to, tones;
  };
  const Case cases[] = {{12, 87, 2}, {95, 5, 1}, {44, 9, 2}, {7, 97, 1}, {91, 10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    std::ostringstream messages;
    WatchingBackend backend(messages);
    device::Device dev(backend);
    Context program(dev);
    GameContext& ctx = program.play;
    program.stage.pace = {600, 1000};  // as on a classroom computer
    program.screen().setGraphicsMode();
    setStandardWindow(program.screen());
    ctx.game.currentGame = games::x;
    ctx.game.currentLevel = 1;
    drawPlayfield(ctx);
    drawMonkeyField(ctx, c.from, c.from);
    backend.sightings.clear();
    const double start = backend.elapsed();
    jumpMonkey(ctx, c.from, c.to);
    const auto& seen = backend.sightings;
    EXPECT_EQ(backend.tones, c.tones);
    ASSERT_GT(seen.size(), 10u);
    const int face = seen.front().pixels;
    EXPECT_GT(face, 100);
    double lowest = 0, highest = 2000;
    for (const auto& at : seen) {
      // Always one whole monkey, never none and never a trace of it left behind.
      EXPECT_NEAR(at.pixels, face, face / 5) << (&at - seen.data()) << " of " << seen.size();
      lowest = std::max(lowest, at.y);
      highest = std::min(highest, at.y);
    }
    const int x1 = 150 + 100 * ((c.from - 1) % 10), x2 = 150 + 100 * ((c.to - 1) % 10);
    const int y1 = 100 + 100 * ((c.from - 1) / 10), y2 = 100 + 100 * ((c.to - 1) / 10);
    // The face's brown sits a little right of and below the square's corner.
    const double dx = seen.front().x - x1, dy = seen.front().y - y1;
    EXPECT_NEAR(seen.back().x - dx, x2, 5);
    EXPECT_NEAR(seen.back().y - dy, y2, 5);
    EXPECT_NEAR(lowest - dy, 1050, 10) << "down to the bottom";
    if (x1 != x2) {
      EXPECT_NEAR(highest - dy, std::min(600 - std::abs(x2 - x1) / 2, std::min(y1, y2)), 15)
          << "the top of the arc";
    }
    // At a child's pace: the monkey takes its time, a few steps a tenth of a second.
    const double seconds = backend.elapsed() - start;
    EXPECT_GT(seconds, 0.03 * static_cast<double>(seen.size()));
    // The monkey sits on its new square: black with its face above the own square.
    EXPECT_EQ(faceOf(dev.screen(), c.to), c.to > c.from ? 0 : 15);
    EXPECT_EQ(faceOf(dev.screen(), c.from), 4) << "the child on the monkey's old square";
  }
}

std::vector<Event> eventsOf(const MonkeyChild& child, std::string_view kind) {
  std::vector<Event> out;
  for (const auto& e : child.g.backend.events)
    if (testing::isEvent(e, kind)) out.push_back(e);
  return out;
}

TEST(MonkeyGame, EveryMonkeyCaughtAtOnceIsAPointAndFiveRaiseTheLevel) {
  for (int level : {1, 5, 8}) {
    SCOPED_TRACE("level " + std::to_string(level));
    MonkeyChild child(level);
    ASSERT_TRUE(prepareDataFiles(child.g.ctx.data).status.ok());
    runGame(child.g.ctx.play, child.g.ctx.data, 9);
    const GameState& gs = child.g.ctx.play.game;
    const auto moves = eventsOf(child, "judged");
    ASSERT_GE(moves.size(), 10u);
    for (const auto& m : moves)
      EXPECT_TRUE(testing::isEvent(m, "judged", {{"caught", true}, {"right", true}})) << m.dump();
    EXPECT_EQ(gs.gameScore, static_cast<int>(moves.size()));
    // Each catch: the monkey jumps from where it was caught to the square the walk gives it.
    const auto jumps = eventsOf(child, "jump");
    ASSERT_EQ(jumps.size(), moves.size());
    for (std::size_t i = 0; i < jumps.size(); ++i) {
      EXPECT_EQ(intField(jumps[i], "from"), intField(moves[i], "monkey"));
      // After the fifth the next series looks for a start of its own.
      if (i + 1 < moves.size() && (i + 1) % 5 != 0) {
        EXPECT_EQ(intField(jumps[i], "to"), intField(moves[i + 1], "monkey"));
      }
    }
    // Every series starts a little into the field with the monkey ahead: the first move of the
    // game and the first after each "5 keer goed!".
    for (std::size_t i = 0; i < moves.size(); i += 5) {
      const int from = intField(moves[i], "from");
      EXPECT_GT(from, 5);
      EXPECT_LT(from, intField(moves[i], "monkey"));
    }
    const int rises = child.count("level");
    EXPECT_EQ(child.count("reward"), static_cast<int>(moves.size()) / 5);
    EXPECT_EQ(rises, std::min<int>(static_cast<int>(moves.size()) / 5, 8 - level));
    EXPECT_GE(gs.elapsedSeconds, 300);
    EXPECT_EQ(child.count("banner", {{"mode", 10}}), 1);
    RecordFile<ResultRecord> results;
    ASSERT_TRUE(results.open(child.g.ctx.data.where).ok());
    EXPECT_EQ(results.read(1)->score, gs.gameScore);
    EXPECT_EQ(results.read(1)->gameNumber, games::x);
    EXPECT_TRUE(child.g.messages.str().empty()) << child.g.messages.str();
  }
}

TEST(MonkeyGame, AFirstMissCountsAsWrongAndTheLaterCatchForNothing) {
  MonkeyChild child(2);
  child.moves = {"M", "M", "C", "C", "+0=", "C", "S"};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  const auto moves = eventsOf(child, "judged");
  ASSERT_EQ(moves.size(), 6u);
  struct Expect {
    bool caught, right;
    int rightStreak, wrongStreak, score;
  };
  const Expect expected[] = {{false, false, 0, 1, 0}, {false, false, 0, 1, 0},
                             {true, false, 0, 1, 0},  {true, true, 1, 0, 1},
                             {false, false, 0, 1, 1}, {true, false, 0, 1, 1}};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Expect& e = expected[i];
    EXPECT_TRUE(testing::isEvent(moves[i], "judged",
                                 {{"caught", e.caught}, {"right", e.right},
                                  {"rightStreak", e.rightStreak}, {"wrongStreak", e.wrongStreak},
                                  {"score", e.score}}))
        << moves[i].dump();
  }
  // Plus 0 stays on the square and is a miss; the child's square after each miss is where the
  // sum led.
  EXPECT_EQ(intField(moves[4], "reached"), intField(moves[4], "from"));
  EXPECT_EQ(intField(moves[1], "from"), intField(moves[0], "reached"));
  EXPECT_EQ(child.count("jump"), 3);
  EXPECT_EQ(child.count("banner", {{"mode", 11}}), 1) << "stopped in the sum";
}

TEST(MonkeyGame, TheFiveMinutesEndTheGameAlsoHalfWayASum) {
  // The child types "+1" and then sits thinking; the game ends at its time all the same.
  MonkeyChild child(1);
  child.moves = {"+1", ""};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  const GameState& gs = child.g.ctx.play.game;
  EXPECT_GE(gs.elapsedSeconds, 300);
  EXPECT_LT(gs.elapsedSeconds, 305);
  EXPECT_EQ(child.count("judged"), 0);
  EXPECT_EQ(child.count("banner", {{"mode", 10}}), 1);
}

TEST(MonkeyGame, FiveFirstMissesLowerTheLevel) {
  MonkeyChild child(4);
  child.moves = {"M", "C", "M", "C", "M", "C", "M", "C", "M", "C", "S"};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  EXPECT_EQ(child.count("level", {{"from", 4}, {"to", 3}}), 1);
  EXPECT_EQ(child.g.ctx.play.game.startLevels[games::x], 3);
  EXPECT_EQ(child.count("reward"), 0);
}

}  // namespace
}  // namespace tov
