/*
 * Checks how a group's pupils are laid out on the screen and queued for their turns. The position
 * rule is tested by itself first; the later tests write pupil files, let chooseStartPupil draw the
 * list, and read the screen back at the places that rule gives. Screen rows and columns count from
 * 1, while substr counts from 0, so column 5 is read at offset 4.
 */
#include "play/member_list.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "teacher/teacher_files.h"

namespace tov {
namespace {

using namespace testing;

TEST(MemberList, PositionsFillColumnsOfEighteen) {
  struct Case {
    int n, row, column;
  };
  // The row is 4 + (n - 1) % 18 and the column 5 + 25 * ((n - 1) / 18): 45 gives 4 + 8 = 12 and 5
  // + 50 = 55. For 0 and 46 the 99s must survive, as numbers outside 1 to 45 leave both variables
  // untouched.
  for (const Case& c : {Case{1, 4, 5}, Case{18, 21, 5}, Case{19, 4, 30}, Case{36, 21, 30}, Case{37, 4, 55},
                        Case{45, 12, 55}, Case{0, 99, 99}, Case{46, 99, 99}}) {
    int row = 99, column = 99;
    memberListPosition(row, column, c.n);
    EXPECT_EQ(row, c.row) << c.n;
    EXPECT_EQ(column, c.column) << c.n;
  }
}

// A group of `members` pupils numbered 10 upwards, with a pupil of another group between them.
std::vector<std::string> classOf(int members) {
  std::vector<std::string> pupils;
  for (int i = 1; i <= members; ++i) {
    pupils.push_back(pupilBytes(9 + i, 1, "Kind", "", "Nummer" + std::to_string(i), "", 25));
    // The outsider takes index 3, so member n stands at index n - 1 up to the third and at index n
    // after it.
    if (i == 3) pupils.push_back(pupilBytes(5, 2, "Ander", "", "Kind", "", 25));
  }
  return pupils;
}

TEST(MemberList, ListsTheGroupInFileOrderWithTheMarkerAtTheResumePupil) {
  Harness h;
  auto pupils = classOf(20);
  pupils[8] = pupilBytes(17, 1, "Alexander-Pi", "van der", "Vrede-Vandenbroucke", "", 25);  // member 8
  writeDataFiles(h.dir, {}, pupils, {});
  std::vector<std::int16_t> queue, members;
  chooseStartPupil(h.ctx->dev, h.ctx->data, 4, 5, 1, std::int16_t{16}, queue, members, 0);
  ASSERT_EQ(queue.size(), 20u);
  // Pupil 16 is where to resume, yet the queue still starts at 10: the resume pupil doesn't
  // reorder it.
  EXPECT_EQ(queue.front(), 10);
  EXPECT_EQ(queue.back(), 29);
  EXPECT_TRUE(members.empty()) << "listing only";
  for (int n : {1, 9, 18, 19, 20}) {
    int row = 0, column = 0;
    memberListPosition(row, column, n);
    // The number text keeps its leading blank; one blank more below 10 lines the names up.
    const std::string entry = " " + std::to_string(n) + ":" + (n < 10 ? "  " : " ");
    EXPECT_EQ(h.row(row).substr(column - 1, entry.size()), entry) << n;
  }
  EXPECT_EQ(h.row(11).substr(4, 25), " 8:  Alexander-Pi van d  ")
      << "entries are cut to 23 characters, clear of the next column's marker";
  // Pupil 16 is member 16 - 9 = 7, on row 4 + 6 = 10; the marker stands in column 3, two left of
  // the entry.
  EXPECT_EQ(h.row(10).substr(2, 1), "B") << "member 7 is pupil 16";
  EXPECT_EQ(h.row(4).substr(2, 1), " ");
}

TEST(MemberList, AnEntryIsCutShortOnlyWhereAColumnStandsToItsRight) {
  // 24 characters of an entry; 23 in a column followed by another, whose marker stands on the
  // 24th.
  struct Case {
    int members, n;
    const char* shown;
  };
  // What counts is whether a next column is in use: 36 members fill exactly two, so entry 36 keeps
  // 24 characters, and a 37th costs it one. With 46 the third column is still the last.
  const Case cases[] = {
      {12, 8, " 8:  Alexander-Pi van de"},  {20, 8, " 8:  Alexander-Pi van d"},
      {20, 19, " 19: Alexander-Pi van de"}, {40, 19, " 19: Alexander-Pi van d"},
      {45, 37, " 37: Alexander-Pi van de"}, {46, 37, " 37: Alexander-Pi van de"},
      {36, 36, " 36: Alexander-Pi van de"}, {37, 36, " 36: Alexander-Pi van d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " of " + std::to_string(c.members));
    Harness h;
    auto pupils = classOf(c.members);
    pupils[static_cast<std::size_t>(c.n <= 3 ? c.n - 1 : c.n)] =
        pupilBytes(9 + c.n, 1, "Alexander-Pi", "van der", "Vrede-Vandenbroucke", "", 25);
    writeDataFiles(h.dir, {}, pupils, {});
    std::vector<std::int16_t> queue, members;
    chooseStartPupil(h.ctx->dev, h.ctx->data, 4, 5, 1, kEnd, queue, members, 0);
    int row = 0, column = 0;
    memberListPosition(row, column, c.n);
    const std::string shown = c.shown;
    // The padding also proves that nothing is left behind the cut; the 26th character is already
    // the leading blank of the next column's entry.
    EXPECT_EQ(h.row(row).substr(column - 1, 26), shown + std::string(26 - shown.size(), ' '));
  }
  // A name of 19 characters in a group of twelve keeps its last letter.
  Harness h;
  auto pupils = classOf(12);
  pupils[0] = pupilBytes(10, 1, "Jan-Willem", "", "De Vries", "", 25);
  writeDataFiles(h.dir, {}, pupils, {});
  std::vector<std::int16_t> queue, members;
  chooseStartPupil(h.ctx->dev, h.ctx->data, 4, 5, 1, kEnd, queue, members, 0);
  EXPECT_EQ(h.row(4).substr(4, 26), " 1:  Jan-Willem De Vries  ");
}

TEST(MemberList, MoreThanFortyFiveWarns) {
  Harness h;
  writeDataFiles(h.dir, {}, classOf(46), {});
  std::vector<std::int16_t> queue, members;
  chooseStartPupil(h.ctx->dev, h.ctx->data, 4, 5, 1, kEnd, queue, members, 0);
  EXPECT_EQ(queue.size(), 46u) << "the list is still built";
  // Member 45 ends the third column on row 12, which leaves the rows below it free for the
  // warning.
  EXPECT_EQ(h.row(16).substr(56, 15), "TE GROTE GROEP.");
  EXPECT_EQ(h.row(17).substr(56, 14), "MAXIMUM IS 45.");
  EXPECT_EQ(h.row(12).substr(54, 9), " 45: Kind");
}

}  // namespace
}  // namespace tov
