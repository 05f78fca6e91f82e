// Files for the user, written whole and for their owner only: what stands at the name, the modes
// under a permissive umask, and what is left when a write is dropped, with unnamed files and
// where the file system gives none (hidden names instead).
#include "device/private_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "data/data_bytes.h"
#include "support/harness.h"
#include "support/process.h"

namespace tov::device {
namespace {

using testing::fileBytes;
using testing::putFile;

unsigned modeOf(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

std::set<std::string> namesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Every check of the private files in dir; what went wrong, one line each.
std::string privateFileFaults(const std::filesystem::path& dir) {
  std::ostringstream faults;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) faults << what << "\n";
  };
  const mode_t umaskBefore = ::umask(0);
  std::string error;

  // A new name, and regular files in place: 0600, or the stricter mode the old file had.
  putFile(dir / "open.csv", "oud");
  ::chmod((dir / "open.csv").c_str(), 0644);
  putFile(dir / "strict.csv", "oud");
  ::chmod((dir / "strict.csv").c_str(), 0400);
  putFile(dir / "linked.csv", "oud");
  std::filesystem::create_hard_link(dir / "linked.csv", dir / "other-name");
  for (const auto& [name, mode] : {std::pair("new.csv", 0600u), std::pair("open.csv", 0600u),
                                   std::pair("strict.csv", 0400u), std::pair("linked.csv", 0600u)}) {
    check(writePrivateFile(dir / name, "nieuw", error), std::string(name) + ": " + error);
    check(fileBytes(dir / name) == "nieuw", std::string(name) + " holds " + fileBytes(dir / name));
    check(modeOf(dir / name) == mode, std::string(name) + " has mode " + std::to_string(modeOf(dir / name)));
  }
  check(fileBytes(dir / "other-name") == "oud", "the other name of a linked file was changed");

  // Anything else at the name is refused and stays as it is.
  putFile(dir / "letter.txt", "Beste ouders,");
  std::filesystem::create_symlink(dir / "letter.txt", dir / "link.csv");
  std::filesystem::create_symlink(dir / "missing.txt", dir / "dangling.csv");
  ::mkfifo((dir / "fifo.csv").c_str(), 0600);
  std::filesystem::create_directory(dir / "folder.csv");
  struct Odd {
    const char* name;
    const char* reason;
    mode_t type;
  };
  std::vector<Odd> odd = {{"link.csv", "a symbolic link, not a regular file", S_IFLNK},
                          {"dangling.csv", "a symbolic link, not a regular file", S_IFLNK},
                          {"fifo.csv", "a FIFO, not a regular file", S_IFIFO},
                          {"folder.csv", "a folder, not a regular file", S_IFDIR}};
  // A device node (the null device's numbers) where this user may make one.
  if (::mknod((dir / "null.csv").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    odd.push_back({"null.csv", "a device, not a regular file", S_IFCHR});
  for (const Odd& o : odd) {
    error.clear();
    check(!writePrivateFile(dir / o.name, "namen", error), std::string(o.name) + " was written");
    check(error == "cannot write " + (dir / o.name).string() + ": " + o.reason, error);
    struct stat st {};
    check(::lstat((dir / o.name).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == o.type,
          std::string(o.name) + " is no longer what it was");
  }
  check(fileBytes(dir / "letter.txt") == "Beste ouders,", "the linked file was changed");
  check(!std::filesystem::exists(dir / "missing.txt"), "a dangling link was followed");

  // Dropped before it was complete: nothing of it anywhere.
  const std::set<std::string> before = namesIn(dir);
  {
    PrivateFile dropped;
    check(dropped.open(dir / "dropped.csv", error), error);
    check(dropped.write(std::string(100000, 'x'), error), error);
  }
  check(namesIn(dir) == before, "a dropped file left a name behind");

  // A name of its own: an existing one is never replaced.
  PrivateFile pdf;
  bool taken = false;
  check(pdf.open(dir / "job.pdf", error) && pdf.write("%PDF", error), error);
  check(!pdf.commitNew("new.csv", taken, error) && taken, "an existing name was taken over");
  check(!pdf.commitNew("link.csv", taken, error) && taken, "a link was taken over");
  check(pdf.commitNew("job.pdf", taken, error), error);
  check(fileBytes(dir / "job.pdf") == "%PDF" && modeOf(dir / "job.pdf") == 0600, "the new name");
  check(fileBytes(dir / "new.csv") == "nieuw", "the existing name was changed");

  for (const std::string& name : namesIn(dir)) check(!PrivateFile::isLeftover(name), "left behind: " + name);
  ::umask(umaskBefore);
  return faults.str();
}

TEST(PrivateFile, WrittenWholeForItsOwnerOnlyAndNeverThroughWhatStandsAtItsName) {
  EXPECT_EQ(privateFileFaults(testing::freshDirectory("private-file")), "");
}

TEST(PrivateFile, TheSameWhereNoFileCanBeUnnamed) {
  // Without /proc no unnamed file can be given its name: the hidden names of the fallback.
  const auto dir = testing::freshDirectory("private-file-named");
  const auto report = dir.parent_path() / (dir.filename().string() + ".faults");
  const int status = testing::inChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tovertal-no-proc", "/proc", "tmpfs", 0, nullptr) != 0)
      return testing::kNotPossibleHere;
    std::ofstream(report) << privateFileFaults(dir);
    return 0;
  });
  if (status == testing::kNotPossibleHere) GTEST_SKIP() << "cannot hide /proc here";
  ASSERT_EQ(status, 0);
  EXPECT_EQ(fileBytes(report), "");
}

TEST(PrivateFile, AProgramKilledWhileWritingLeavesNothingBehind) {
  const auto dir = testing::freshDirectory("private-file-killed");
  const int probe = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system: a hidden name stays";
  ::close(probe);
  const int status = testing::inChild([&] {
    PrivateFile file;
    std::string error;
    if (!file.open(dir / "scores.csv", error) || !file.write(std::string(100000, 'x'), error)) return 1;
    ::kill(::getpid(), SIGKILL);
    return 2;
  });
  EXPECT_EQ(status, 128 + SIGKILL);
  EXPECT_EQ(namesIn(dir), std::set<std::string>{});
}

TEST(PrivateFile, HiddenNamesAreRecognisedAsLeftovers) {
  EXPECT_TRUE(PrivateFile::isLeftover(".tovertal-scores.csv-a1B2c3.part"));
  for (const char* name : {"scores.csv", ".tovertal-.part", ".tovertal-x.pdf", "tovertal-x.part"})
    EXPECT_FALSE(PrivateFile::isLeftover(name)) << name;
}

}  // namespace
}  // namespace tov::device
