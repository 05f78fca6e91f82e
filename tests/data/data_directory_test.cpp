// The data files are private to their owner, and testing the data directory harms nothing that
// stands at the test's name.
#include "data/data_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/data_bytes.h"
#include "data/data_files.h"
#include "data/speed_file.h"
#include "support/harness.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link is judged itself and not its target. When the call fails the zeroed struct
// gives mode 0, which cannot pass for 0600.
unsigned modeOf(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(DataDirectory, NewFilesAreTheOwnersAlone) {
  const auto dir = testing::freshDirectory("private");
  DataCounters counters;
  ASSERT_TRUE(prepareDataFiles(DataDirectory{dir, {}}, counters).status.ok());
  std::string error;
  ASSERT_TRUE(writeSpeedFile(DataDirectory{dir}, 40, error)) << error;
  for (const char* name : {"tovgroep.dat", "tovll.dat", "tovres.dat", "tovtempo.dat"})
    EXPECT_EQ(modeOf(dir / name), 0600u) << name;
}

TEST(DataDirectory, ReplacedFileKeepsItsModeAndOwner) {
  const auto dir = testing::freshDirectory("replaced");
  const DataDirectory where{dir, {}};
  DataCounters counters;
  ASSERT_TRUE(prepareDataFiles(where, counters).status.ok());
  std::string date = "09-01-2025";
  ASSERT_TRUE(writeResult(where, counters, 1, 1, 1, 1, date).ok());
  std::string error;
  ASSERT_TRUE(writeSpeedFile(DataDirectory{dir}, 40, error)) << error;
  // Shared with the staff group, and owned by another user where the test may arrange that.
  const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
  for (const char* name : {"tovres.dat", "tovtempo.dat"}) {
    ::chmod((dir / name).c_str(), 0640);
    ASSERT_EQ(::chown((dir / name).c_str(), owner, static_cast<gid_t>(-1)), 0);
  }
  ASSERT_TRUE(deletePupilResults(where, counters, 1).ok());
  ASSERT_TRUE(writeSpeedFile(DataDirectory{dir}, 100, error)) << error;
  EXPECT_EQ(testing::fileBytes(dir / "tovtempo.dat"), " 100\r\n");
  for (const char* name : {"tovres.dat", "tovtempo.dat"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
    EXPECT_EQ(st.st_uid, owner) << name;
  }
}

TEST(DataDirectory, WriteTestLeavesWhatStandsAtItsNameAndNothingBehind) {
  const auto dir = testing::freshDirectory("probe");
  EXPECT_TRUE(testDataDirectory(dir).ok());
  // The write test must have removed its own file again.
  EXPECT_TRUE(fs::is_empty(dir));
  testing::putFile(dir / "letter.txt", "Beste ouders,");
  // A write through this link would land in the letter, so its text is compared afterwards. The
  // link itself must also remain, and the directory still counts as writable.
  fs::create_symlink(dir / "letter.txt", dir / kWriteTestName);
  EXPECT_TRUE(testDataDirectory(dir).ok());
  EXPECT_EQ(testing::fileBytes(dir / "letter.txt"), "Beste ouders,");
  EXPECT_TRUE(fs::is_symlink(dir / kWriteTestName));
  EXPECT_EQ(testDataDirectory(dir / "missing").fault, DataFault::unusableDirectory);
}

// Where the platform stores the files away itself, the new speed is stored once it stands in
// place, and only then.
TEST(DataDirectory, TheSpeedFileIsKeptOnceItStandsInPlace) {
  const auto dir = testing::freshDirectory("keptspeed");
  std::vector<std::string> kept;
  DataDirectory where{dir};
  where.afterWrite = [&] {
    kept.push_back(testing::fileBytes(dir / "tovtempo.dat"));
    return true;
  };
  std::string error;
  ASSERT_TRUE(writeSpeedFile(where, 40, error)) << error;
  EXPECT_EQ(kept, std::vector<std::string>{" 40\r\n"});
}

// A write the platform could not store is a write that failed, told as a full disk is.
TEST(DataDirectory, AWriteThatCannotBeStoredFails) {
  const auto dir = testing::freshDirectory("notstored");
  DataCounters counters;
  ASSERT_TRUE(prepareDataFiles(DataDirectory{dir}, counters).status.ok());
  const DataDirectory where{dir, {}, [] { return false; }};
  GroupRecord g;
  g.groupName = "Groep 5";
  const DataStatus added = addGroup(where, counters, g);
  EXPECT_EQ(added.fault, DataFault::cannotWrite);
  EXPECT_EQ(added.notice(), DataStatus::failure(DataFault::cannotWrite, "tovgroep.dat").notice());
  std::string error;
  EXPECT_FALSE(writeSpeedFile(where, 40, error));
  EXPECT_NE(error.find("not stored"), std::string::npos) << error;
}

}  // namespace
}  // namespace tov
