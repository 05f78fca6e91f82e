// A group at work, through the headless harness with data files written by the test: the start
// marker and its arrows, the calls, the breaking off with Ctrl-S, the turn pointer in the group
// record, the pupils' own menus and times, the start levels and the group's records.
#include "play/turns.h"

#include <gtest/gtest.h>

#include "device/snapshot.h"
#include "play/member_list.h"
#include "support/harness.h"
#include "support/trace.h"
#include "teacher/teacher_files.h"

namespace tov {
namespace {

using namespace testing;

constexpr int kGroup = 3;

int member(int n) { return 100 + n; }
std::string memberName(int n) { return "Kind Lid" + std::to_string(n); }

// "Groep 7" (number 3) of `size` members 101, 102, ..., with pupils of "Groep 8" in between.
struct Class {
  explicit Class(int size, int nextTurn, int time = 25, std::string_view menu = kAllGames) {
    groups = {groupBytes(2, "Groep 8", kAllGames, 7, 25), groupBytes(kGroup, "Groep 7", menu, nextTurn, time)};
    for (int n = 1; n <= size; ++n) {
      pupils.push_back(pupilBytes(member(n), kGroup, "Kind", "", "Lid" + std::to_string(n), "", time));
      if (n % 6 == 2) pupils.push_back(pupilBytes(n, 2, "Ander", "", "Kind", "", 25));
    }
  }
  void write(const std::filesystem::path& dir) const { writeDataFiles(dir, groups, pupils, results); }
  // The group file as it must be once the turn pointer of Groep 7 reads nextTurn.
  std::string groupFileWith(int nextTurn, int time = 25, std::string_view menu = kAllGames) const {
    return groups[0] + groupBytes(kGroup, "Groep 7", menu, nextTurn, time) + kGroupEnd;
  }
  std::vector<std::string> groups, pupils, results;
};

std::string calledAndAbsent(int n) {
  return "expect 18 30 \"BEN JE DAAR  " + memberName(n) + "\"\nkey n\n";
}

TEST(GroupTurns, ResumedAtMemberSevenCallsToTheEndAndTheNextCycleStartsWithTheFirst) {
  std::string script = "type 7\nkey Enter\nexpect 10 3 B\nexpect 4 3 \" \"\n"
                       "expect 23 18 \"Deze groep laten beginnen met beurten? J/N\"\nkey j\n"
                       "expect 12 20 \"Kind Lid7 is nu aan de beurt\"\nexpect 14 20 \"ROEP  Kind Lid7\"\n"
                       "expect 16 20 ---------------------------------------------\n"
                       "expect 22 30 \"Druk op J(a) of N(ee)\"\n";
  for (int n = 7; n <= 20; ++n) script += calledAndAbsent(n);
  script += "expect 15 25 Iedereen heeft een beurt gehad.\nexpect 17 25 Roep de leerkracht.\nkey x\n";
  // The next cycle (the start menu in between throws the key away): the marker at the first
  // member; S leaves without a call.
  script += "type 7\nkey Enter\nexpect 4 3 B\nexpect 10 3 \" \"\nkey s\n";
  Harness h(script);
  const Class group(20, member(7));
  group.write(h.dir);

  const GroupTurns first = runGroupTurns(h.ctx->play, h.ctx->data);
  EXPECT_TRUE(first.cycleRan);
  EXPECT_TRUE(first.status.ok()) << first.status.notice();
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), group.groupFileWith(kEnd));
  const auto events = parseTrace(h.traceText());
  EXPECT_EQ(countEvents(events, "call"), 14);
  EXPECT_EQ(countEvents(events, "call", {{"pupil", 107}, {"present", false}}), 1);
  EXPECT_EQ(countEvents(events, "call", {{"pupil", 106}}), 0) << "members before the start wait";

  h.dev->discardKeys();
  const GroupTurns second = runGroupTurns(h.ctx->play, h.ctx->data);
  EXPECT_FALSE(second.cycleRan) << "S at the member list goes back to the teacher";
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), group.groupFileWith(member(1)));
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), joined(group.pupils) + kPupilEnd);
}

TEST(GroupTurns, CtrlSAtMemberNineEndsTheCycleAndTheStartMenuFollows) {
  std::string script = kOpenTeacherPart + "key a\ntype 7\nkey Enter\nkey j\n";
  script += calledAndAbsent(7) + calledAndAbsent(8);
  script += "expect 18 30 \"BEN JE DAAR  Kind Lid9\"\nkey Ctrl-S\nexpect 8 25 A - spelletjes spelen\nkey s\n";
  Harness h(script);
  const Class group(20, member(7));
  group.write(h.dir);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), group.groupFileWith(member(9)));
  const auto events = parseTrace(h.traceText());
  EXPECT_EQ(countEvents(events, "call"), 3);
  EXPECT_EQ(countEvents(events, "call", {{"pupil", 109}, {"present", false}, {"plays", false}, {"stopped", true}}), 1);
  // Written after every child, the same value as at the end: a power failure loses no turn.
  for (const auto& [next, when] : {std::pair{108, "afterTurn"}, {109, "afterTurn"}, {109, "brokenOff"}})
    EXPECT_EQ(countEvents(events, "nextTurn", {{"group", kGroup}, {"next", next}, {"when", when}, {"written", true}}),
              1)
        << next << " " << when;
  EXPECT_EQ(countEvents(events, "nextTurn"), 3);
}

TEST(GroupTurns, ArrowsMoveTheMarkerWithinTheListedMembers) {
  struct Case {
    int members, resume;
    const char* key;
    int chosen;
  };
  const Case cases[] = {
      {30, 5, "Right", 23}, {30, 20, "Right", 8}, {30, 23, "Left", 5},  {30, 8, "Left", 20},
      {30, 1, "Up", 30},    {30, 30, "Down", 1},  {30, 18, "Down", 19}, {10, 4, "Right", 4},
      {10, 4, "Left", 4},   {50, 45, "Down", 1},  {50, 1, "Up", 45},    {50, 40, "Right", 13},
      {50, 48, "Up", 45},   {50, 48, "Down", 1},
      // Exactly onto the last member and the first, without wrapping past them.
      {30, 12, "Right", 30}, {30, 13, "Right", 1}, {30, 19, "Left", 1}, {30, 18, "Left", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.members) + " members, from " + std::to_string(c.resume) + " " + c.key);
    Harness h("key " + std::string(c.key) + "\nkey j\n");
    Class(c.members, member(c.resume)).write(h.dir);
    std::vector<std::int16_t> queue, members;
    EXPECT_EQ(chooseStartPupil(h.ctx->dev, h.ctx->data, 4, 5, kGroup, member(c.resume), queue, members, 1), 1);
    ASSERT_EQ(members.size(), static_cast<std::size_t>(c.members)) << "every member, listed or not";
    ASSERT_EQ(queue.size(), static_cast<std::size_t>(c.members - c.chosen + 1)) << "and all from the chosen on";
    EXPECT_EQ(queue.front(), member(c.chosen));
    EXPECT_EQ(queue.back(), member(c.members));
    int row = 0, column = 0;
    memberListPosition(row, column, c.chosen);
    EXPECT_EQ(h.row(row).substr(column - 3, 1), "B");
    if (c.resume != c.chosen && c.resume <= kLargestGroup) {
      memberListPosition(row, column, c.resume);
      EXPECT_EQ(h.row(row).substr(column - 3, 2), "  ") << "the old marker is gone";
    }
    // Byte by byte: the marker's arrow is one character of the page, three of UTF-8.
    if (c.members > kLargestGroup) {
      EXPECT_EQ(device::textDumpCp437(h.ctx->screen())[15].substr(56, 15), "TE GROTE GROEP.");
    }
  }
}

TEST(GroupTurns, StartLevelsAreTwoBelowTheHighestLevelAndNeverBelowOne) {
  Harness h;
  writeDataFiles(h.dir, {}, {},
                 {resultBytes(101, 3, 18000, 9, 7), resultBytes(101, 3, 18001, 2, 5), resultBytes(101, 4, 18001, 5, 3),
                  resultBytes(101, 6, 18001, 5, 4), resultBytes(101, 7, 18002, 5, 8), resultBytes(102, 5, 18002, 5, 8),
                  // Damaged: no such game, no such level. They count for nothing.
                  resultBytes(101, 30, 18002, 5, 8), resultBytes(101, 0, 18002, 5, 8), resultBytes(101, 8, 18002, 5, 40),
                  resultBytes(101, -3, 18002, 5, 6)});
  std::array<std::int16_t, 26> levels{};
  levels.fill(9);
  ASSERT_TRUE(loadStartLevels(h.ctx->data, 101, levels).ok());
  std::array<std::int16_t, 26> expected{};
  expected.fill(1);
  expected[0] = 0;
  expected[3] = 5;
  expected[6] = 2;
  expected[7] = 6;
  EXPECT_EQ(levels, expected);
}

TEST(GroupTurns, FastRecordsCountTheMembersOnlyAndTheEarlierResultKeepsTheRecord) {
  Harness h;
  // Pupil 512 of another group: the bytes 00 02 stand across members 1 and 2 (01 00 02 00).
  writeDataFiles(h.dir, {},
                 {pupilBytes(1, 1, "Ans", "", "Jansen", "", 25), pupilBytes(512, 2, "Cor", "", "Jansma", "", 25),
                  pupilBytes(2, 1, "Bas", "v.d.", "Berg", "", 25)},
                 {resultBytes(1, 12, 18000, 20, 1), resultBytes(512, 12, 18000, 99, 1), resultBytes(2, 12, 18000, 30, 1),
                  resultBytes(1, 12, 18001, 30, 1), resultBytes(2, 25, 18001, 15, 1), resultBytes(1, 25, 18001, 16, 1),
                  resultBytes(2, 3, 18001, 50, 1)});
  const std::vector<std::int16_t> members = {1, 2};
  RecordEntry records[2] = {{"oud", 70}, {"oud", 70}};
  ASSERT_TRUE(loadFastRecords(h.ctx->data, members, records).ok());
  EXPECT_EQ(records[0].bestScore, 30);
  EXPECT_EQ(records[0].holderName, "Bas v.d. Berg");
  EXPECT_EQ(records[1].bestScore, 16);
  EXPECT_EQ(records[1].holderName, "Ans Jansen");

  const std::vector<std::int16_t> nobody = {7};
  ASSERT_TRUE(loadFastRecords(h.ctx->data, nobody, records).ok());
  EXPECT_EQ(records[0].bestScore, 0);
  EXPECT_EQ(records[1].holderName, "");
}

// A pupil's own menu and own time rule the turn, whatever the group has; the start levels come
// from the results, and the group's record of game l stands in the game's banner.
TEST(GroupTurns, AnOwnMenuAndAnOwnTimeRuleTheTurn) {
  Harness h(R"(
type 7
key Enter
key j j j
expect 11 13 c + mal splitsen
expect 12 13 d + raden met blokken
expect 13 13 "l + super snel op en af"
expect 14 13 "                         "
key l
expect 15 19 "Bas Lid2 haalde  30  punten."
expect 18 33 "kan jij dat ook, Kind ?"
key S
expect 23 25 Druk op de letter van het spelletje
wait 1800
key c
key x
key S
expect 15 33 .......de S van STOP.
key x
expect 23 25 Druk op de letter van het spelletje
wait 600
key d
key x
key S
key x
expect 8 20 "Je beurt is voorbij Kind Lid1"
expect 18 30 "BEN JE DAAR  Bas Lid2"
key n
expect 15 25 Iedereen heeft een beurt gehad.
key x
)");
  Class group(2, member(1));
  group.pupils[0] = pupilBytes(member(1), kGroup, "Kind", "", "Lid1", "cdl", 40);
  group.pupils[1] = pupilBytes(member(2), kGroup, "Bas", "", "Lid2", "", 25);
  group.pupils.pop_back();  // the pupil of the other group
  group.results = {resultBytes(member(1), 3, 18000, 9, 7), resultBytes(member(1), 4, 18000, 9, 3),
                   resultBytes(member(2), 12, 18000, 30, 1)};
  group.write(h.dir);
  h.ctx->play.game.currentLevel = 1;  // not the first game since the start
  const GroupTurns turns = runGroupTurns(h.ctx->play, h.ctx->data);
  // Bas is not there; the "Iedereen" screen comes after him.
  EXPECT_TRUE(turns.cycleRan);
  EXPECT_TRUE(h.backend->scriptDone());
  const auto events = parseTrace(h.traceText());
  EXPECT_EQ(countEvents(events, "game", {{"game", 3}, {"level", 5}}), 1);
  EXPECT_EQ(countEvents(events, "game", {{"game", 4}, {"level", 1}}), 1);
  EXPECT_EQ(countEvents(events, "call"), 2);
}

// A group menu the teacher left without games: every game, for the pupil's own time, with the
// pupil's name; a long name stops at the grey face.
TEST(GroupTurns, AGroupMenuWithoutGamesGivesEveryGameForThePupilsTime) {
  Harness h(R"(
type 7
key Enter
key j
expect 12 20 "Alexander-Pi van der Vrede-Vandenb is nu aan de beurt"
expect 14 20 "ROEP  Alexander-Pi van der Vrede-Vandenbroucke"
expect 18 30 "BEN JE DAAR  Alexander-Pi van der Vrede-Van        "
key j
expect 14 30 "HALLO  Alexander-Pi van der Vrede-Vandenbro        "
expect 17 30 Wil je spelen ?
key j
expect 11 13 a + blokken bouwen
expect 20 46 z + super snel keren
key m
expect 18 33 "kan jij dat ook, Alexander-Pi ?"
key x
key S
key x
wait 300
key m
key x
key S
key x
expect 8 20 "Je beurt is voorbij Alexander-Pi van der Vrede-Vanden        "
key n
key x
)");
  Class group(2, member(1), 5, "");
  group.pupils[0] = pupilBytes(member(1), kGroup, "Alexander-Pi", "van der", "Vrede-Vandenbroucke", "", 5);
  group.write(h.dir);
  EXPECT_TRUE(runGroupTurns(h.ctx->play, h.ctx->data).cycleRan);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(countEvents(parseTrace(h.traceText()), "banner", {{"mode", 11}}), 2) << "two games, then the time was up";
}

TEST(GroupTurns, GroupsWithoutMembersAreAnnouncedAndTheSearchGoesOn) {
  Harness h(R"(
key Enter
key x
expect 2 5 "Naam van de groep is: Groep 8"
expect 16 10 "Er zitten geen leerlingen in groep Groep 8"
key x
expect 2 5 "Naam van de groep is: Groep 7"
key n
expect 15 30 Dit waren alle groepen
key x
)");
  Class group(3, member(1));
  group.pupils = {group.pupils[0], group.pupils[1], group.pupils[3]};  // Groep 8 has nobody
  group.write(h.dir);
  const GroupTurns turns = runGroupTurns(h.ctx->play, h.ctx->data);
  EXPECT_FALSE(turns.cycleRan);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(countEvents(parseTrace(h.traceText()), "call"), 0);
}

}  // namespace
}  // namespace tov
