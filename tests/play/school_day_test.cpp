// One school day of a group of twenty: the children are called, some are away, some do not want
// to play, the others play the games of their menus for their playing time (simulated children
// who answer every sum); the teacher breaks the first cycle off with Ctrl-S and the next cycle
// resumes with the child who was being called. The results file and the group record are
// checked byte for byte against what the trace says happened.
#include <gtest/gtest.h>

#include <map>

#include "data/date_code.h"
#include "device/snapshot.h"
#include "play/turns.h"
#include "support/child.h"
#include "support/trace.h"
#include "teacher/teacher_files.h"
#include "ui/textops.h"

namespace tov {
namespace {

using namespace testing;

constexpr int kGroup = 3;
int member(int n) { return 100 + n; }

struct Plan {
  enum Kind { absent, declines, plays, stopsTheCycle } kind = absent;
  std::string letters;  // typed in turn at every wait of the choice menu
};

// The teacher at the group list and the children at the call screen and the choice menu; every
// other wait is left to the simulated child.
class Classroom {
 public:
  Classroom(ChildGame& g, std::map<int, Plan> plans, std::string listAnswers)
      : g_(g), plans_(std::move(plans)), listAnswers_(std::move(listAnswers)) {
    g.backend.steer = [this](device::Device& d) { return steer(d); };
  }

  // The next cycle's children and the teacher's answers at the group list.
  void replan(std::map<int, Plan> plans, std::string listAnswers) {
    plans_ = std::move(plans);
    listAnswers_ = std::move(listAnswers);
  }

  // Per call: the pupil called and the group's turn pointer in the file at that moment.
  std::vector<std::pair<int, int>> pointerAtCall;

 private:
  bool steer(device::Device& d) {
    if (g_.backend.inEntry || !g_.backend.pending.empty()) return false;
    const std::vector<std::string> text = device::textDumpCp437(d.screen());
    auto at = [&](int row, int column, std::string_view s) { return text[row - 1].compare(column - 1, s.size(), s) == 0; };
    auto type = [&](std::string_view keys) {
      for (char c : keys) d.keys().pushChar(static_cast<std::uint8_t>(c));
      return true;
    };
    if (at(13, 15, "Welke groep wilt U aan het werk zetten ?")) return type("7\r");
    if (at(23, 18, "Deze groep laten beginnen met beurten?")) {
      const char answer = listAnswers_.front();
      listAnswers_.erase(0, 1);
      return type(std::string(1, answer));
    }
    if (at(17, 30, "Wil je spelen ?")) return type(plan().kind == Plan::declines ? "n" : "j");
    if (at(18, 30, "BEN JE DAAR  ")) {
      std::string name = text[13].substr(25);
      trimTrailingBlanks(name);
      called_ = std::atoi(name.substr(name.find("Lid") + 3).c_str()) + 100;
      const std::string group = fileBytes(g_.dir / "tovgroep.dat").substr(GroupRecord::kLength, GroupRecord::kLength);
      pointerAtCall.emplace_back(called_, GroupRecord::decode(std::span<const std::uint8_t, GroupRecord::kLength>(
                                              reinterpret_cast<const std::uint8_t*>(group.data()), GroupRecord::kLength))
                                              .nextTurn);
      letter_ = 0;
      switch (plan().kind) {
        case Plan::stopsTheCycle: return type(std::string(1, device::kCtrlS));
        case Plan::absent: return type("n");
        default: return type("j");
      }
    }
    if (at(23, 25, "Druk op de letter van het spelletje")) {
      const std::string& letters = plan().letters;
      // A child whose letters the menu never takes ends the turn rather than the test's time.
      if (letter_ > 20) {
        ADD_FAILURE() << "pupil " << called_ << " cannot play " << letters;
        return type("S");
      }
      return type(std::string(1, letters[letter_++ % letters.size()]));
    }
    return false;
  }
  Plan& plan() { return plans_[called_]; }

  ChildGame& g_;
  std::map<int, Plan> plans_;
  std::string listAnswers_;
  int called_ = 0;
  std::size_t letter_ = 0;
};

struct Call {
  int pupil;
  bool present, plays, stopped;
  bool operator==(const Call&) const = default;
};

TEST(SchoolDay, TwentyChildrenTwoCyclesAndTheFilesAgreeWithTheTrace) {
  ChildGame g(1);
  std::vector<std::string> groups = {groupBytes(2, "Groep 8", kAllGames, 7, 25),
                                     groupBytes(kGroup, "Groep 7", "cfm", member(5), 5)};
  std::vector<std::string> pupils;
  for (int n = 1; n <= 20; ++n) {
    const std::string menu = n == 10 ? "f" : n == 17 ? "cl" : "";  // own menus
    const int time = n == 8 ? 12 : 5;             // three games in twelve minutes
    pupils.push_back(pupilBytes(member(n), kGroup, "Kind", n % 4 == 0 ? "v.d." : "", "Lid" + std::to_string(n), menu, time));
    if (n % 7 == 3) pupils.push_back(pupilBytes(n, 2, "Ander", "", "Kind", "", 25));
  }
  const std::vector<std::string> earlier = {resultBytes(member(6), 6, 17000, 20, 7), resultBytes(3, 6, 17000, 20, 8),
                                            resultBytes(member(3), 12, 17000, 4, 1), resultBytes(3, 12, 17000, 90, 1)};
  writeDataFiles(g.dir, groups, pupils, earlier);
  ASSERT_TRUE(prepareDataFiles(g.ctx.data).status.ok());
  // The teacher set the program's date in the date dialog.
  ASSERT_TRUE(g.dev.setSystemDate("03-16-2026"));
  const int today = dateCode(2026, 3, 16);

  std::map<int, Plan> plans;
  plans[member(5)] = {Plan::plays, "c"};
  plans[member(6)] = {Plan::plays, "f"};
  plans[member(8)] = {Plan::plays, "cmf"};
  plans[member(9)] = {Plan::declines, ""};
  plans[member(10)] = {Plan::plays, "cf"};  // c is not on the own menu: ignored
  plans[member(12)] = {Plan::stopsTheCycle, ""};
  Classroom room(g, plans, "jjs");

  auto groupFile = [&](int nextTurn) {
    return groups[0] + groupBytes(kGroup, "Groep 7", "cfm", nextTurn, 5) + kGroupEnd;
  };
  GroupTurns first = runGroupTurns(g.ctx.play, g.ctx.data);
  EXPECT_TRUE(first.cycleRan);
  EXPECT_TRUE(first.status.ok()) << first.status.notice();
  EXPECT_EQ(fileBytes(g.dir / "tovgroep.dat"), groupFile(member(12)));

  // The next cycle: member 12 is there now, 14 and 17 play, the others are away.
  std::map<int, Plan> next;
  next[member(12)] = {Plan::plays, "m"};
  next[member(14)] = {Plan::plays, "c"};
  next[member(17)] = {Plan::plays, "l"};  // the race, with the group's record to beat
  room.replan(next, "js");
  g.dev.discardKeys();
  GroupTurns second = runGroupTurns(g.ctx.play, g.ctx.data);
  EXPECT_TRUE(second.cycleRan);
  const auto& levels = g.ctx.play.game.startLevels;
  EXPECT_TRUE(std::all_of(levels.begin(), levels.end(), [](int l) { return l == 0; }))
      << "free play after the cycle starts every game at level 1";
  EXPECT_EQ(g.ctx.play.game.pupilName, "");
  EXPECT_EQ(fileBytes(g.dir / "tovgroep.dat"), groupFile(kEnd));
  // The cycle after starts with the first member again; the teacher stops at the list.
  g.dev.discardKeys();
  EXPECT_FALSE(runGroupTurns(g.ctx.play, g.ctx.data).cycleRan);
  EXPECT_EQ(fileBytes(g.dir / "tovgroep.dat"), groupFile(member(1)));
  EXPECT_EQ(fileBytes(g.dir / "tovll.dat"), joined(pupils) + kPupilEnd);

  std::vector<Call> calls;
  std::vector<std::pair<int, int>> played;
  std::string results = joined(earlier), last;
  for (const Event& e : g.backend.events) {
    if (isEvent(e, "call"))
      calls.push_back({e["pupil"].get<int>(), e["present"].get<bool>(), e["plays"].get<bool>(), e["stopped"].get<bool>()});
    if (isEvent(e, "game", {{"game", 6}}) && played.size() == 1) {
      EXPECT_EQ(e["level"], 5) << "member 6 reached 7 in game f before";
    }
    if (!isEvent(e, "result")) continue;
    EXPECT_EQ(e["written"], true);
    EXPECT_EQ(e["date"], today);
    played.emplace_back(e["pupil"].get<int>(), e["game"].get<int>());
    last = resultBytes(e["pupil"].get<int>(), e["game"].get<int>(), e["date"].get<int>(), e["score"].get<int>(),
                       e["level"].get<int>());
    results += last;
  }
  const std::vector<Call> expectedCalls = {
      {105, true, true, false},  {106, true, true, false},  {107, false, false, false}, {108, true, true, false},
      {109, true, false, false}, {110, true, true, false},  {111, false, false, false}, {112, false, false, true},
      {112, true, true, false},  {113, false, false, false}, {114, true, true, false},  {115, false, false, false},
      {116, false, false, false}, {117, true, true, false},  {118, false, false, false}, {119, false, false, false},
      {120, false, false, false}};
  EXPECT_EQ(calls, expectedCalls);
  const std::vector<std::pair<int, int>> expectedGames = {{105, 3}, {106, 6}, {108, 3},  {108, 13}, {108, 6},
                                                          {110, 6}, {112, 13}, {114, 3}, {117, 12}, {117, 12},
                                                          {117, 12}};
  EXPECT_EQ(played, expectedGames);
  // Every result in the order played, then the end record with the last result's other fields.
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(fileBytes(g.dir / "tovres.dat"), results + le16(kEnd) + last.substr(2));
  EXPECT_EQ(g.ctx.data.counters.nextResultSlot, static_cast<RecordNumber>(earlier.size() + played.size() + 1));

  // Three races, each with its cartoon, in member 17's five minutes: the group's record of 4 (the
  // 90 is another group's) went to the best of them.
  int bestRace = 0;
  for (const Event& e : g.backend.events)
    if (isEvent(e, "result", {{"game", 12}})) bestRace = std::max(bestRace, e["score"].get<int>());
  ASSERT_GE(bestRace, 4);
  EXPECT_EQ(g.ctx.play.game.fastRecords[0].bestScore, bestRace);
  EXPECT_EQ(g.ctx.play.game.fastRecords[0].holderName, "Kind");

  // A computer switched off at any call would have resumed with the child being called.
  ASSERT_EQ(room.pointerAtCall.size(), expectedCalls.size());
  for (const auto& [pupil, pointer] : room.pointerAtCall) EXPECT_EQ(pointer, pupil);
  EXPECT_TRUE(g.messages.str().empty()) << g.messages.str();
}

}  // namespace
}  // namespace tov
