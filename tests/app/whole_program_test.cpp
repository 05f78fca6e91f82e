// The built program started as a user or an administrator would, on odd files and odd machines:
// a password on the command line, a script that is a folder, output that cannot be written, a
// file-size limit, a read-only or full data directory, a link in the place of the write test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "data/data_bytes.h"
#include "data/data_directory.h"
#include "support/harness.h"
#include "support/process.h"

namespace tov {
namespace {

using testing::fileBytes;
using testing::ProgramRun;
using testing::putFile;

// A headless run of a short script, with everything it writes inside dir.
std::vector<std::string> headless(const std::filesystem::path& dir, const std::string& script) {
  // The order of the returned words matters: tests replace the script at index 2 and the data
  // directory at index 4. The data directory is not made here, so that the program makes it itself
  // unless a test has done so.
  std::filesystem::create_directories(dir);
  putFile(dir / "script", script);
  return {"--headless", "--script", (dir / "script").string(), "--data", (dir / "data").string(),
          "--snapshots", (dir / "snaps").string()};
}

// prepare sets up the started process before the program runs in it, for a limit, a umask or
// another user. What the program writes to its two outputs is collected under dir/run.
ProgramRun run(const std::filesystem::path& dir, std::vector<std::string> args, std::function<bool()> prepare = {}) {
  return testing::runProgram({std::move(args), std::move(prepare)}, dir / "run");
}

// The kernel keeps the arguments with a zero byte after each; these become blanks so that the text
// can be searched and shown. When the process is gone the result is empty.
std::string commandLineOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

TEST(WholeProgram, PasswordOnTheCommandLineLeavesTheProcessList) {
  const auto dir = testing::freshDirectory("argv");
  auto args = headless(dir, "key S\n");
  // The program waits at the trace until someone reads it: the password has been read by then.
  const auto trace = dir / "trace";
  ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
  args.insert(args.end(), {"--trace", trace.string(), "geheim", "woord"});
  const pid_t pid = testing::startProgram({args, {}}, dir / "run");
  std::string shown;
  // Tries for about five seconds. The test for --headless is needed because, before the new
  // program has taken over the process, its command line does not hold the password either, and
  // the loop would stop too early.
  for (int i = 0; i < 500; ++i) {
    shown = commandLineOf(pid);
    if (shown.find("--headless") != std::string::npos && shown.find("geheim") == std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // This comes first because a program that has ended shows an empty command line, in which the
  // two searches below would find nothing and prove nothing.
  EXPECT_NE(shown.find("--trace"), std::string::npos) << "the program still runs: " << shown;
  EXPECT_EQ(shown.find("geheim"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("woord"), std::string::npos) << shown;
  // Opening the FIFO lets the program go on, and reading until its end keeps it from waiting on a
  // full pipe. Only then may the test wait for the program to finish.
  std::ifstream reader(trace);
  const std::string events((std::istreambuf_iterator<char>(reader)), {});
  const ProgramRun done = testing::waitForProgram(pid, dir / "run");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_NE(events.find("\"event\":\"start\""), std::string::npos);
}

TEST(WholeProgram, NewDataDirectoryIsTheOwnersAlone) {
  const auto dir = testing::freshDirectory("private");
  auto args = headless(dir, "key S\n");
  args[4] = (dir / "school" / "data").string();  // the value of --data
  const ProgramRun r = run(dir, args);
  EXPECT_EQ(r.status, 0) << r.err;
  // Both levels, school and data, are missing beforehand, so the mode of the parent directory that
  // is made along the way is checked too.
  for (const auto& [made, mode] : {std::pair(dir / "school", 0700u), std::pair(dir / "school" / "data", 0700u),
                                   std::pair(dir / "school" / "data" / "tovtempo.dat", 0600u)}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
    // The mask drops the file type and keeps the permission bits along with set-user, set-group
    // and sticky.
    EXPECT_EQ(st.st_mode & 07777, mode) << made;
  }
}

TEST(WholeProgram, ScriptThatIsAFolderIsRefused) {
  const auto dir = testing::freshDirectory("script");
  auto args = headless(dir, "");
  args[2] = dir.string();
  const ProgramRun r = run(dir, args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tovertal: cannot read the script " + dir.string() + ": a folder, not a regular file\n");
}

TEST(WholeProgram, ScriptFromAPipeThatAProgramWritesToAndNoOtherOddFile) {
  const auto dir = testing::freshDirectory("script-pipe");
  // A FIFO without a writer would hold up an ordinary open for ever, so the program has to notice
  // this and refuse it.
  ASSERT_EQ(::mkfifo((dir / "lonely").c_str(), 0600), 0);
  for (const auto& [file, reason] : {std::pair<std::string, std::string>((dir / "lonely").string(),
                                                                         "a pipe that no program writes to"),
                                     std::pair<std::string, std::string>("/dev/null", "a device, not a regular file")}) {
    auto args = headless(dir, "");
    args[2] = file;
    const ProgramRun r = run(dir, args);
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_EQ(r.err, "tovertal: cannot read the script " + file + ": " + reason + "\n");
  }
  // A writer holds the pipe open: the whole script is read, however slowly it comes.
  const auto fed = dir / "fed";
  ASSERT_EQ(::mkfifo(fed.c_str(), 0600), 0);
  // Opened for reading and writing, a FIFO does not wait for the other side on Linux. The test can
  // so write before the program starts, and the program finds a writer there.
  const int writer = ::open(fed.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string script = "key B\ntype 4385QM\nexpect 6 30 HOOFDMENU\nkey s\n";
  ASSERT_EQ(::write(writer, script.data(), script.size()), static_cast<ssize_t>(script.size()));
  auto args = headless(dir, "");
  args[2] = fed.string();
  const pid_t pid = testing::startProgram({args, {}}, dir / "run");
  // FIONREAD tells how many bytes are still in the pipe, and 0 means the program has taken the
  // first part. n starts at 1 so that the loop is entered; after 2000 rounds of 5 milliseconds,
  // about ten seconds, it gives up waiting.
  for (int waiting = 0, n = 1; n > 0 && waiting < 2000; ++waiting) {
    if (::ioctl(writer, FIONREAD, &n) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string rest = "key S\n";  // after the program has taken the first part
  // The program has by now met an empty pipe with the writer still there, which must not count as
  // the end of the script. The end comes only with the close that follows.
  ASSERT_EQ(::write(writer, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  ::close(writer);
  const ProgramRun r = testing::waitForProgram(pid, dir / "run");
  EXPECT_EQ(r.status, 0) << r.err;
  // The closing screen: the second part, S at the start menu, was read too.
  EXPECT_NE(fileBytes(dir / "snaps" / "end.txt").find("vergeet de beurtbriefjes niet"), std::string::npos);
}

TEST(WholeProgram, TraceOrSnapshotsThatCannotBeWrittenEndTheRunWithAnError) {
  const auto dir = testing::freshDirectory("output");
  putFile(dir / "plain", "");
  struct Case {
    std::vector<std::string> extra;
    std::string message;
  };
  // /dev/full can be opened but refuses each write, so that fault appears only while writing. In
  // the last case a plain file stands where a directory is needed, which gives "Not a directory".
  for (const Case& c : {Case{{"--trace", "/dev/full"},
                             "the trace /dev/full could not be written completely: No space left on device"},
                        Case{{"--trace", dir.string()}, "the trace: cannot write " + dir.string() +
                                                            ": a folder, not a regular file"},
                        Case{{"--snapshots", (dir / "plain" / "snaps").string()},
                             "snapshot menu: cannot write " + (dir / "plain" / "snaps" / "menu.png").string() +
                                 ": Not a directory"}}) {
    auto args = headless(dir, "snap menu\nkey S\n");
    // The extra words come after those of headless(), so in the last case --snapshots is given
    // twice and the later one must win.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProgramRun r = run(dir, args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(WholeProgram, TraceSnapshotsAndExportsAreTheOwnersAloneWhateverTheUmask) {
  const auto dir = testing::freshDirectory("umask");
  // A trace file that already exists, and that others may read, must be narrowed to 0600 and lose
  // its old text; setting the mode only when a file is created would not be enough.
  putFile(dir / "old-trace", "from before");
  ::chmod((dir / "old-trace").c_str(), 0644);
  auto args = headless(dir, "snap menu\nkey S\n");
  args.insert(args.end(), {"--trace", (dir / "old-trace").string()});
  // With a umask of 0 nothing is taken off the modes the program asks for, so the modes below are
  // its own choice and not the work of the umask.
  auto permissive = [] {
    ::umask(0);
    return true;
  };
  const ProgramRun r = run(dir, args, permissive);
  ASSERT_EQ(r.status, 0) << r.err;
  // The export uses the data directory that the first run made, so the order of the two runs
  // matters.
  const ProgramRun exported =
      run(dir, {"--data", (dir / "data").string(), "--export-csv", (dir / "scores.csv").string()}, permissive);
  ASSERT_EQ(exported.status, 0) << exported.err;
  for (const auto& [file, mode] : {std::pair(dir / "old-trace", 0600u), std::pair(dir / "snaps", 0700u),
                                   std::pair(dir / "snaps" / "menu.png", 0600u),
                                   std::pair(dir / "snaps" / "menu.txt", 0600u),
                                   std::pair(dir / "snaps" / "end.png", 0600u), std::pair(dir / "scores.csv", 0600u)}) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 07777, mode) << file;
  }
  // Searching backwards from position 0 finds the text only at the very start, so nothing of "from
  // before" may stand ahead of the first event.
  EXPECT_EQ(fileBytes(dir / "old-trace").rfind("{\"event\":\"start\"", 0), 0u);
}

TEST(WholeProgram, FileSizeLimitIsReportedAndLeavesNoPartRecord) {
  const auto dir = testing::freshDirectory("ulimit");
  std::filesystem::create_directories(dir / "data");
  const ProgramRun r = run(dir, {"--check", "--data", (dir / "data").string()}, [] {
    // One byte short of a group record; the report (to a file here) stays below it.
    const rlimit limit{118, 118};
    // Going over this limit raises SIGXFSZ, which ends a process unless it is handled or ignored;
    // only then does the write fail with an error that can be reported.
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  });
  EXPECT_EQ(r.status, 2) << "not killed by SIGXFSZ (153): " << r.err;
  EXPECT_EQ(r.out.rfind("{\"status\":\"unusable\",\"error\":\"Het bestand tovgroep.dat kan niet worden geschreven.", 0),
            0u)
      << r.out;
  // A write of 119 bytes under a limit of 118 can leave 118 of them in the file. An empty file
  // shows that such a part was taken away again.
  EXPECT_EQ(fileBytes(dir / "data" / "tovgroep.dat"), "");
}

TEST(WholeProgram, WriteTestFollowsNoLink) {
  const auto dir = testing::freshDirectory("probe");
  const auto letter = dir / "letter.txt";
  putFile(letter, "Beste ouders,");
  // The first link leads to an existing letter, which must not be overwritten; the second leads to
  // a missing file, which must not be created through the link.
  for (const auto& target : {letter, dir / "missing.txt"}) {
    std::filesystem::create_directories(dir / "data");
    // Removing works on the link and not on its target, so the letter is untouched between the
    // rounds. In the first round there is nothing to remove, which is no error.
    std::filesystem::remove(dir / "data" / kWriteTestName);
    std::filesystem::create_symlink(target, dir / "data" / kWriteTestName);
    const ProgramRun r = run(dir, headless(dir, "key S\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The link itself must stay as well: the program neither replaces it nor clears it away.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "data" / kWriteTestName));
  }
  EXPECT_EQ(fileBytes(letter), "Beste ouders,");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.txt"));
}

TEST(WholeProgram, ReadOnlyDataDirectoryIsRefusedByTheProgramAndTheCheckAlike) {
  const auto dir = testing::freshDirectory("readonly");
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  // Sound files, prepared by their owner.
  ASSERT_EQ(run(dir, {"--check", "--data", data.string()}).status, 0);
  // Someone who may read the directory but not write in it: another user when the test runs as
  // the administrator, whom permissions do not bind.
  std::function<bool()> reader;
  if (::geteuid() == 0) {
    // Another user needs the right to pass through dir before data can be reached; without it the
    // refusal would come from the wrong directory.
    std::filesystem::permissions(dir, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    reader = testing::becomeNobody;
  } else {
    std::filesystem::permissions(data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  const ProgramRun check = run(dir, {"--check", "--data", data.string()}, reader);
  // The script and snapshots go into a directory beside data, so headless() does not have to write
  // in the directory under test.
  std::vector<std::string> programArgs = headless(dir / "runs", "key S\n");
  programArgs[4] = data.string();  // the value of --data
  const ProgramRun refused = run(dir, programArgs, reader);
  // The rights are given back before the first check that can leave the test, so that the
  // directory can be cleared afterwards.
  std::filesystem::permissions(data, std::filesystem::perms::owner_all);
  if (check.status == testing::kNotPossibleHere) GTEST_SKIP() << "cannot become another user here";
  EXPECT_EQ(check.status, 2) << check.out;
  EXPECT_EQ(check.out.rfind("{\"status\":\"unusable\",\"error\":\"cannot write in the data directory", 0), 0u) << check.out;
  // The same fault ends the check with 2 and the program itself with 1.
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("cannot write in the data directory"), std::string::npos) << refused.err;
}

TEST(WholeProgram, ADataFileThisUserMayNotWriteMakesTheCheckRefuseTheFolder) {
  const auto dir = testing::freshDirectory("readonly-file");
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  ASSERT_EQ(run(dir, {"--check", "--data", data.string()}).status, 0);
  // The pupils' file may be read but not written: by another user, when the test runs as the
  // administrator, whom permissions do not bind; else by its owner after a chmod.
  std::function<bool()> user;
  ::chmod((data / "tovll.dat").c_str(), 0444);
  if (::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    std::filesystem::permissions(dir, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    // All the other files go to the user who will run the check, so tovll.dat is the only one left
    // that can be refused. It keeps its owner and mode 0444, which lets others read it.
    for (const auto& e : std::filesystem::directory_iterator(data)) {
      if (e.path().filename() != "tovll.dat") {
        ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0);
      }
    }
    // The directory needs the same owner, or the check would already stop because it cannot write
    // in it, with a different message.
    ASSERT_EQ(::chown(data.c_str(), kNobody, kNobody), 0);
    user = testing::becomeNobody;
  }
  const ProgramRun check = run(dir, {"--check", "--data", data.string()}, user);
  if (check.status == testing::kNotPossibleHere) GTEST_SKIP() << "cannot become another user here";
  EXPECT_EQ(check.status, 2) << check.out << check.err;
  // The whole output is compared, so no other file may be named and nothing may follow the error.
  EXPECT_EQ(check.out, "{\"status\":\"unusable\",\"error\":\"Het bestand tovll.dat kan niet worden geschreven. "
                       "(no permission to write)\"}\n");
}

TEST(WholeProgram, ADataFileThatIsALinkIsRefusedAndNeverFollowed) {
  const auto dir = testing::freshDirectory("linked");
  const auto data = dir / "data", share = dir / "share";
  std::filesystem::create_directories(share);
  // Files moved to a share and linked back, and a link whose file is missing.
  ASSERT_EQ(run(dir, {"--check", "--data", share.string()}).status, 0);
  // Kept to show at the end that neither check changed the shared file through the link.
  const std::string pupils = fileBytes(share / "tovll.dat");
  for (const auto& [name, target] : {std::pair<std::string, std::filesystem::path>("tovll.dat", share / "tovll.dat"),
                                     std::pair<std::string, std::filesystem::path>("tovres.dat", share / "gone.dat")}) {
    // remove_all takes away the link from the round before but does not follow it, so the file in
    // share is still there for the comparison.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink(target, data / name);
    const ProgramRun check = run(dir, {"--check", "--data", data.string()});
    EXPECT_EQ(check.status, 2) << name;
    EXPECT_NE(check.out.find("Het bestand " + name + " kan niet worden geopend. (a symbolic link; the data files "
                             "must stand in the data folder itself"),
              std::string::npos)
        << check.out;
    EXPECT_TRUE(std::filesystem::is_symlink(data / name));
  }
  EXPECT_EQ(fileBytes(share / "tovll.dat"), pupils);
  // Opening the second link in order to create a missing data file would have made gone.dat in the
  // share.
  EXPECT_FALSE(std::filesystem::exists(share / "gone.dat"));
}

// A file system of its own that is full in blocks and in files, in a mount namespace of the
// child, so nothing outside sees it.
bool fullFileSystemAt(const std::filesystem::path& dir) {
  // Needs administrator rights; without them the function returns false and the caller skips the
  // test.
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Made private for the whole tree, as mounts below a shared / would otherwise be passed on to
  // the other namespaces in spite of the unshare.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount("tovertal-full", dir.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0) return false;
  // Each filler is written until the disk takes no more. Once 64k is gone, later files stay empty
  // but still use up one of the eight inodes. The loop ends when a file cannot be created, and
  // only ENOSPC counts as full; another error means the set-up failed.
  for (int i = 0;; ++i) {
    const auto name = dir / ("filler" + std::to_string(i));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return errno == ENOSPC;
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
  }
}

TEST(WholeProgram, FullDiskStillLetsTheChildrenPlay) {
  const auto dir = testing::freshDirectory("full");
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  // headless() writes the script into dir and not into data, so it is ready before data is covered
  // by the full file system.
  auto args = headless(dir, R"(
key A
expect 23 25 Druk op de letter van het spelletje
key S
expect 8 25 A - spelletjes spelen
key S
)");
  // The child gives 0 for success, 1 when the program failed and 2 when the file of the write test
  // was left behind.
  const int status = testing::inChild([&] {
    if (::geteuid() != 0 || !fullFileSystemAt(data)) return testing::kNotPossibleHere;
    // The program inherits the child's mounts and so finds the full disk at data, while its output
    // goes to dir/run, where there is room.
    const ProgramRun r = testing::runProgram({args, {}}, dir / "run");
    if (r.status != 0) return 1;
    // This has to be asked in the child, because the parent sees the ordinary directory under the
    // mount.
    return std::filesystem::exists(data / kWriteTestName) ? 2 : 0;
  });
  if (status == testing::kNotPossibleHere) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(status, 0) << fileBytes(dir / "run" / "stderr");
}

}  // namespace
}  // namespace tov
