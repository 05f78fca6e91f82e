/*
 * Runs the teacher's information banner under scripts that check text at a row and column and
 * press the keys for its pages. A finished script shows that the pages came in the expected order.
 */
#include "teacher/banners.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

// Five keys lead from the first page to the sixth, whose text is checked before the last key
// closes it.
TEST(Banner, InformationScreenHasSixPagesOneKeyEach) {
  testing::Harness h(R"(
expect 11 19 TOVERTAL is een rekenprogramma
key x x x x x
expect 19 19 dit programma.
key x
)");
  drawBackdrop(h.ctx->dev, 2);
  showTeacherBanner(h.ctx->stage, TeacherBanner::information);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(h.row(9).substr(18, 8), "TOVERTAL");
  EXPECT_EQ(h.row(22), std::string(80, ' ')) << "a free row above the prompt";
}

// The page about the data files names the folder they are in, as a whole path; of a long one
// its end, on two rows.
TEST(Banner, InformationNamesTheDataFolder) {
  // 120 characters long, so it cannot fit the 56 columns of a row. Row 17 is filled exactly:
  // "...a/" is 5, the b's 50 and the slash 1.
  const std::string deep = "/home/juf/" + std::string(50, 'a') + "/" + std::string(50, 'b') + "/tovertal";
  const struct {
    std::string folder, row17, row18;
  } cases[] = {
      {"/home/juf/.local/share/tovertal", "/home/juf/.local/share/tovertal", ""},
      {"/srv/school/../klas/./data", "/srv/klas/data", ""},
      {deep, "...a/" + std::string(50, 'b') + "/", "tovertal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // Padding to 56 columns also checks that nothing else stands behind the path, and that row 18
    // is blank for a short one.
    testing::Harness h("key x x x\n"
                       "expect 11 19 Alle gegevens staan in vier bestanden,\n"
                       "expect 17 19 \"" + c.row17 + std::string(56 - c.row17.size(), ' ') + "\"\n"
                       "expect 18 19 \"" + c.row18 + std::string(56 - c.row18.size(), ' ') + "\"\n"
                       "expect 21 19 Maak er af en toe een kopie van.\n"
                       "key x x x\n");
    drawBackdrop(h.ctx->dev, 2);
    showTeacherBanner(h.ctx->stage, TeacherBanner::information, c.folder);
    EXPECT_TRUE(h.backend->scriptDone()) << h.messages.str();
  }
}

}  // namespace
}  // namespace tov
