/*
 * Runs the data check on directories seeded with handmade record bytes and compares its status
 * number and its one line of JSON. Status 0 means sound, 1 damaged and 2 unusable. Since a check
 * also prepares and repairs files, several tests look at the directory afterwards or check it a
 * second time to see what the first run left.
 */
#include "data/check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "data/data_store.h"
#include "data/data_bytes.h"
#include "support/harness.h"

namespace tov {
namespace {

using testing::kAllGames;
using testing::kEnd;

// Returns the status with the complete output, so a test can match either one. Each call works on
// the real files, so a second call sees the repairs of the first.
std::pair<int, std::string> check(const std::filesystem::path& dir) {
  std::ostringstream out;
  const int status = runCheck(dir, out);
  return {status, out.str()};
}

TEST(DataCheck, FreshDirectoryIsPreparedAndSound) {
  const auto dir = testing::freshDirectory("check");
  const auto [status, line] = check(dir);
  EXPECT_EQ(status, 0);
  // The whole line is compared, which fixes the order of the keys and the closing newline. Result
  // slots count from 1, so an empty results file has 1 as its next slot.
  EXPECT_EQ(line,
            "{\"status\":\"sound\",\"highestGroupNumber\":0,\"highestPupilNumber\":0,\"nextResultSlot\":1,"
            "\"groups\":0,\"pupils\":0,\"results\":0,\"damage\":[],\"unlistedDamage\":0,\"repaired\":[]}\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "tovres.dat"));
}

TEST(DataCheck, DamageIsNamedAndRepairedWhereSafe) {
  const auto dir = testing::freshDirectory("check");
  // The single record has group number 4, so the highest number is 4 while the count of groups is
  // 1. The missing end record is reported at record 2, the place where it belongs.
  testing::putFile(dir / "tovgroep.dat", testing::groupBytes(4, "A", "", kEnd, 25));  // no end record
  testing::putFile(dir / "tovll.dat", testing::pupilBytes(2, 4, "Jan", "", "Jansen", "", 25) +
                                          testing::pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
  // Game number 40 is out of range, yet the record still counts as a result: results is 1 and the
  // next slot is 2.
  testing::putFile(dir / "tovres.dat", testing::resultBytes(2, 40, 900, 5, 3) + testing::resultBytes(kEnd, 0, 0, 0, 0));
  const auto [status, line] = check(dir);
  EXPECT_EQ(status, 1);
  EXPECT_NE(line.find("\"status\":\"damaged\",\"highestGroupNumber\":4,\"highestPupilNumber\":2,\"nextResultSlot\":2,"
                      "\"groups\":1,\"pupils\":1,\"results\":1"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("{\"file\":\"tovgroep.dat\",\"record\":2,\"what\":\"ends without an end record\",\"repaired\":true}"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("{\"file\":\"tovres.dat\",\"record\":1,\"what\":\"game number 40 out of range\",\"repaired\":false}"),
            std::string::npos)
      << line;
  // The end record is back; the odd game number stays for the teacher to see.
  EXPECT_EQ(check(dir).second.find("tovgroep.dat"), std::string::npos);
}

TEST(DataCheck, ChangeCutOffByAPowerCutIsTidiedUpAndTheFilesAreSound) {
  const auto dir = testing::freshDirectory("check");
  ASSERT_EQ(check(dir).first, 0);
  // Only the leftover .new file is added to a sound directory. It must be listed under repaired
  // and not under damage, so the status stays 0.
  testing::putFile(dir / "tovres.dat.new", testing::resultBytes(1, 1, 900, 5, 3));
  const auto [status, line] = check(dir);
  EXPECT_EQ(status, 0) << line;
  EXPECT_NE(line.find("\"status\":\"sound\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"damage\":[],\"unlistedDamage\":0,\"repaired\":[{\"file\":\"tovres.dat\",\"what\":"
                      "\"an unfinished change was left beside it and is removed\"}]"),
            std::string::npos)
      << line;
  EXPECT_FALSE(std::filesystem::exists(dir / "tovres.dat.new"));
}

TEST(DataCheck, ValuesNoTeacherCouldHaveEnteredAreDamage) {
  const auto dir = testing::freshDirectory("check");
  // The explicit length is needed: without it the string would end at the first NUL and be empty.
  const std::string nul("\0\0\0", 3);
  // Record 1 holds every letter of kAllGames, which has no s. That makes the s in "abcs" the one
  // wrong letter of record 2.
  testing::putFile(dir / "tovgroep.dat", testing::groupBytes(1, "Groep 1", kAllGames, kEnd, 25) +
                                             testing::groupBytes(2, "Groep" + nul, "abcs", kEnd, 25) +
                                             testing::groupBytes(kEnd, "EINDEIND", "", kEnd, 0));
  // The menu "ABC" is refused although a, b and c are game letters, so capitals do not count.
  testing::putFile(dir / "tovll.dat", testing::pupilBytes(1, 1, "Jan", "", "Jansen", "", 25) +
                                          testing::pupilBytes(2, 1, "Piet", "", "Smit" + nul, "ABC", 25) +
                                          testing::pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
  // A date code is 500 for each year since 1990, plus 31 times the month, plus the day. For 2025
  // the base is 17500, so 31 December gives 17500 + 372 + 31 = 17903. The third record, day 1 of
  // month 13, is 17904, directly after the last valid code.
  const int year2025 = 500 * 35;
  testing::putFile(dir / "tovres.dat", testing::resultBytes(1, 1, year2025 + 31 * 12 + 31, 5, 3) +  // 31 December
                                           testing::resultBytes(1, 1, year2025 + 31, 5, 3) +  // day 31 of month 0
                                           testing::resultBytes(1, 1, year2025 + 31 * 13 + 1, 5, 3) +
                                           testing::resultBytes(kEnd, 0, 0, 0, 0));
  const auto [status, line] = check(dir);
  EXPECT_EQ(status, 1);
  // Each note stops before the repaired key, so this test does not settle whether such damage is
  // repaired.
  for (const char* note :
       {R"({"file":"tovgroep.dat","record":2,"what":"group name holds NUL bytes")",
        R"({"file":"tovgroep.dat","record":2,"what":"game menu holds characters that are no game letters")",
        R"({"file":"tovll.dat","record":2,"what":"name holds NUL bytes")",
        R"({"file":"tovll.dat","record":2,"what":"own game menu holds characters that are no game letters")",
        R"({"file":"tovres.dat","record":2,"what":"date code 17531 has month 0")",
        R"({"file":"tovres.dat","record":3,"what":"date code 17904 has month 13")"})
    EXPECT_NE(line.find(note), std::string::npos) << note << "\n" << line;
  // The comma after the 1 keeps a number such as 10 from matching.
  EXPECT_EQ(line.find("\"record\":1,"), std::string::npos) << "the first records are sound: " << line;
}

TEST(DataCheck, UnusableDirectory) {
  const auto dir = testing::freshDirectory("check");
  EXPECT_EQ(check(dir / "missing").first, 2);
  // A directory under the name of a data file exists but cannot be opened as a file.
  std::filesystem::create_directories(dir / "tovll.dat");
  const auto [status, line] = check(dir);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(line.rfind("{\"status\":\"unusable\",\"error\":\"Het bestand tovll.dat kan niet worden geopend.", 0), 0u)
      << line;
}

TEST(DataCheck, TheProgramsCountersLiveInItsContext) {
  testing::Harness h;
  ASSERT_TRUE(prepareDataFiles(h.ctx->data).status.ok());
  GroupRecord g;
  g.groupName = "Groep 1";
  ASSERT_TRUE(addGroup(h.ctx->data, g).ok());
  std::string date = "09-01-2025";
  // The first result takes slot 1, which moves the next slot to 2 in the context's own counters.
  ASSERT_TRUE(writeResult(h.ctx->data, 1, 1, 1, 1, date).ok());
  EXPECT_EQ(h.ctx->data.counters.highestGroupNumber, 1);
  EXPECT_EQ(h.ctx->data.counters.nextResultSlot, 2);
  EXPECT_TRUE(std::filesystem::exists(h.dir / "tovgroep.dat"));
}

}  // namespace
}  // namespace tov
