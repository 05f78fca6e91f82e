/*
 * Runs chooseReportGroup against group records from the fixture and a script of keys and expected
 * screen texts, checking that no group comes back when none is taken and that a taken one brings
 * its number, name and game menu along.
 */
#include "reports/report_group.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace tov {
namespace {

using namespace testing;

TEST(ReportGroup, AGroupFileWithOnlyItsEndRecordOffersNothing) {
  ReportRun r("");
  r.groups({});
  std::optional<ReportGroup> chosen;
  ASSERT_TRUE(r.run([&](const ReportContext& c) { chosen = chooseReportGroup(c.dev, c.data, GroupReport::groupScores); }))
      << "nothing is asked";
  EXPECT_FALSE(chosen);
}

TEST(ReportGroup, EveryGroupHoldingTheSearchInEitherCaseIsOfferedInFileOrder) {
  ReportRun r(R"(
expect 13 15 "Van welke groep wilt U een overzicht ?"
type a
key Enter
expect 13 26 "Wilt U een overzicht van alle scores"
expect 15 26 "de groep: Klas A"
key N
expect 15 26 "de groep: Plusklas"
key S
expect 15 26 "de groep: Groep 8a"
key N
expect 15 30 "Dit waren alle groepen"
expect 17 30 "met a"
expect 19 30 "in de groepsnaam."
# the key stays waiting for the next line, which Backspace leaves empty
key Backspace
type 8
key Enter
key J
)");
  // Bijles holds no "a", so the first call goes from Klas A straight to Plusklas. S there refuses
  // that one group, as N does, and Groep 8a still follows.
  r.groups({groupBytes(1, "Klas A", kAllGames, kEnd, 25), groupBytes(2, "Bijles", kAllGames, kEnd, 25),
            groupBytes(3, "Plusklas", kAllGames, kEnd, 25), groupBytes(4, "Groep 8a", "abc", kEnd, 25)});
  std::optional<ReportGroup> first, second;
  ASSERT_TRUE(r.run([&](const ReportContext& c) {
    first = chooseReportGroup(c.dev, c.data, GroupReport::groupScores);
    second = chooseReportGroup(c.dev, c.data, GroupReport::groupAverages);
  }));
  EXPECT_TRUE(r.h.backend->scriptDone());
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->groupNumber, 4);
  EXPECT_EQ(second->groupName, "Groep 8a");
  // The game menu comes back 25 characters wide, so three letters are followed by 22 blanks.
  EXPECT_EQ(second->gameMenu, "abc" + sp(22));
}

}  // namespace
}  // namespace tov
