// One data directory, one writer: a second program is refused while the first holds the lock,
// and admitted once the first has ended, however it ended; on a share that does not pass fcntl
// locks on, the record in the lock file keeps the second one out.
#include "data/data_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "app/program.h"
#include "data/check.h"
#include "data/data_bytes.h"
#include "device/snapshot.h"
#include "support/harness.h"
#include "support/run_command.h"

namespace tov {
namespace {

double systemNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The moment the headless runs of these tests start at, as the wall clock.
double virtualStart(const char* at = "2025-09-01 09:00:00") { return *device::parseStartTime(at); }

// Another program on the same directory: a child process that takes the lock (with its clock at
// now) and keeps it until it is told to end, or is killed.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& dir, double now = systemNow()) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      DataLock lock = DataLock::acquire(DataDirectory{dir, {}}, now);
      const char got = lock.held() ? 'H' : 'N';
      (void)!::write(ready[1], &got, 1);
      char c;
      (void)!::read(go[0], &c, 1);  // until the test lets go of the pipe
      lock.release();
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char got = 0;
    EXPECT_EQ(::read(ready[0], &got, 1), 1);
    ::close(ready[0]);
    held_ = got == 'H';
  }
  ~OtherProgram() { end(); }

  bool held() const { return held_; }
  pid_t pid() const { return pid_; }
  void end() {
    if (go_ >= 0) ::close(go_);
    go_ = -1;
    reap();
  }
  void crash() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    reap();
  }

 private:
  void reap() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  int go_ = -1;
  bool held_ = false;
};

TEST(DataLock, SecondProgramIsRefusedUntilTheFirstHasEndedOrCrashed) {
  const auto dir = testing::freshDirectory("lock");
  for (const bool crashes : {false, true}) {
    SCOPED_TRACE(crashes ? "the first program crashes" : "the first program ends");
    OtherProgram first(dir);
    ASSERT_TRUE(first.held());
    const DataLock refused = DataLock::acquire(DataDirectory{dir, {}}, systemNow());
    EXPECT_EQ(refused.state(), DataLock::State::inUse);
    EXPECT_EQ(refused.notice(), "De gegevens zijn in gebruik op een andere computer.");
    crashes ? first.crash() : first.end();
    DataLock admitted = DataLock::acquire(DataDirectory{dir, {}}, systemNow());
    EXPECT_TRUE(admitted.held());
    // A program that ended took its record away; a crashed one left it, for its process that
    // is gone.
    EXPECT_EQ(admitted.takenOver().has_value(), crashes);
    // While this one holds it, the other is the one refused; released, it is free again.
    EXPECT_FALSE(OtherProgram(dir).held());
    admitted.release();
    EXPECT_TRUE(OtherProgram(dir).held());
  }
}

TEST(DataLock, LockFileThatIsALinkIsLeftAlone) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    const auto dir = testing::freshDirectory(hard ? "hard" : "soft");
    const auto victim = dir / "letter.txt";
    testing::putFile(victim, "Beste ouders,");
    if (hard)
      std::filesystem::create_hard_link(victim, dir / DataLock::kFileName);
    else
      std::filesystem::create_symlink(victim, dir / DataLock::kFileName);
    const DataLock lock = DataLock::acquire(DataDirectory{dir, {}}, systemNow());
    EXPECT_EQ(lock.state(), DataLock::State::failed);
    EXPECT_EQ(lock.notice(), "Het bestand tovertal.lock kan niet worden geopend.");
    EXPECT_NE(lock.reason().find(hard ? "hard links" : "Too many levels of symbolic links"),
              std::string::npos)
        << lock.reason();
    EXPECT_EQ(testing::fileBytes(victim), "Beste ouders,");
  }
}

// What the lock file holds decides for a program that got the fcntl lock: a fresh heartbeat of
// another computer, or of a live process here, keeps it out; a record left behind is taken over.
TEST(DataLock, RecordInTheLockFileDecides) {
  const double now = virtualStart();
  const LockRecord here = LockRecord::ofThisProgram(static_cast<std::int64_t>(now));
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  auto record = [&](const char* host, long long pid, const std::string& boot, double age) {
    LockRecord r = here;
    if (host) r.host = host;
    r.pid = pid;
    r.bootId = boot;
    r.start = static_cast<std::int64_t>(now - age - 600);
    r.heartbeat = static_cast<std::int64_t>(now - age);
    return r.text();
  };
  const long long parent = ::getppid();  // lives for as long as the test
  struct Case {
    const char* what;
    std::string file;
    DataLock::State state;
    bool takenOver;
  };
  const Case cases[] = {
      {"another computer, heartbeat 90 s ago", record("klas-7", 4242, "b-1", 90), DataLock::State::inUse, false},
      {"another computer, heartbeat 150 s ago", record("klas-7", 4242, "b-1", 150), DataLock::State::held, true},
      {"another computer, heartbeat ahead of this clock", record("klas-7", 4242, "b-1", -600), DataLock::State::inUse, false},
      {"this computer restarted since, fresh", record(nullptr, gone, "other-boot", 10), DataLock::State::inUse, false},
      {"a live process here, fresh", record(nullptr, parent, here.bootId, 10), DataLock::State::inUse, false},
      {"a live process here, heartbeat 121 s ago", record(nullptr, parent, here.bootId, 121), DataLock::State::held, true},
      {"a process here that is gone", record(nullptr, gone, here.bootId, 0), DataLock::State::held, true},
      {"this process's own number, fresh", record(nullptr, ::getpid(), here.bootId, 10), DataLock::State::held, true},
      {"empty", "", DataLock::State::held, false},
      {"unreadable", "\x01\x02 not a record\n", DataLock::State::held, true},
      {"written by hand",
       "tovertal data lock\nhost: klas-7\npid: 99\nboot: b-1\nstart: 2025-09-01 08:00:00 UTC\n"
       "heartbeat: 2025-09-01 08:59:00 UTC\n",
       DataLock::State::inUse, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dir = testing::freshDirectory("record");
    const auto path = dir / DataLock::kFileName;
    testing::putFile(path, c.file);
    {
      const DataLock lock = DataLock::acquire(DataDirectory{dir, {}}, now);
      EXPECT_EQ(lock.state(), c.state) << lock.reason();
      EXPECT_EQ(lock.takenOver().has_value(), c.takenOver);
      if (lock.held()) {
        const auto mine = LockRecord::parse(testing::fileBytes(path));
        ASSERT_TRUE(mine.has_value()) << testing::fileBytes(path);
        EXPECT_EQ(mine->pid, ::getpid());
        EXPECT_EQ(mine->heartbeat, static_cast<std::int64_t>(now));
      } else {
        EXPECT_EQ(lock.notice(), "De gegevens zijn in gebruik op een andere computer.");
        EXPECT_EQ(testing::fileBytes(path), c.file) << "the holder's record stays";
      }
    }
    // Released, the record is gone; a refused program left the other's alone.
    EXPECT_EQ(testing::fileBytes(path), c.state == DataLock::State::held ? "" : c.file);
  }
}

// A holder whose record another program took over (this computer slept for minutes) leaves that
// record alone, at its heartbeat and when it lets go.
TEST(DataLock, RecordTakenOverStaysTheOthers) {
  const auto dir = testing::freshDirectory("lost");
  const auto path = dir / DataLock::kFileName;
  const double now = virtualStart();
  DataLock lock = DataLock::acquire(DataDirectory{dir, {}}, now);
  ASSERT_TRUE(lock.held());
  EXPECT_TRUE(lock.renew(now + 30));
  EXPECT_EQ(LockRecord::parse(testing::fileBytes(path))->heartbeat, static_cast<std::int64_t>(now + 30));
  LockRecord other = LockRecord::ofThisProgram(static_cast<std::int64_t>(now + 200));
  other.host = "klas-7";
  testing::putFile(path, other.text());
  EXPECT_FALSE(lock.renew(now + 210));
  lock.release();
  EXPECT_EQ(testing::fileBytes(path), other.text());
}

// A platform whose programs share no file locks (the tabs of a browser) claims the data beside
// the lock: one claim at a time, taken with the lock and given back with it.
TEST(DataLock, APlatformsClaimIsTakenWithTheLockAndGoesWithIt) {
  std::weak_ptr<void> holder;
  DataDirectory where{testing::freshDirectory("claim")};
  where.claim = [&]() -> std::shared_ptr<void> {
    if (!holder.expired()) return nullptr;
    auto claim = std::make_shared<int>(1);
    holder = claim;
    return claim;
  };
  DataLock first = DataLock::acquire(where, systemNow());
  ASSERT_TRUE(first.held());
  const DataLock second = DataLock::acquire(where, systemNow());
  EXPECT_EQ(second.state(), DataLock::State::inUse);
  EXPECT_EQ(second.notice(), "De gegevens zijn in gebruik op een andere computer.");
  DataLock moved = std::move(first);
  EXPECT_FALSE(holder.expired());
  moved.release();
  EXPECT_TRUE(holder.expired());
  EXPECT_TRUE(DataLock::acquire(where, systemNow()).held());
  EXPECT_TRUE(holder.expired());  // the lock of that statement went with it
}

TEST(DataLock, CheckIsRefusedWhileAnotherProgramWorks) {
  const auto dir = testing::freshDirectory("lock");
  OtherProgram first(dir);
  std::ostringstream out;
  EXPECT_EQ(runCheck(dir, out), 2);
  const LockRecord holder = LockRecord::ofThisProgram(0);
  const std::string named = "{\"status\":\"unusable\",\"error\":\"the data directory is in use by tovertal on host " +
                            holder.host + ", process " + std::to_string(first.pid()) + " (heartbeat ";
  EXPECT_EQ(out.str().rfind(named, 0), 0u) << out.str();
  EXPECT_FALSE(std::filesystem::exists(dir / "tovres.dat")) << "nothing was prepared";
}

// A headless backend that, once the teacher's main menu is on the screen, has another program try
// the lock: the teacher's part holds it for as long as it runs. After lookAfter seconds of the
// virtual clock it reads the record in the lock file once.
class LockProbe : public device::HeadlessBackend {
 public:
  LockProbe(std::optional<device::Script> script, std::filesystem::path dir, std::ostream& messages)
      : HeadlessBackend(virtualStart(), std::move(script), dir / "snaps", messages), dir_(std::move(dir)) {}
  void waitPoint(device::WaitKind kind, device::Device& d) override {
    if (kind == device::WaitKind::KeyPollEmpty &&
        device::textDump(d.screen())[5].find("HOOFDMENU") != std::string::npos) {
      if (!otherGotIt) otherGotIt = OtherProgram(dir_).held();
      if (!record && elapsed() >= lookAfter) {
        record = LockRecord::parse(testing::fileBytes(dir_ / DataLock::kFileName));
        recordAt = wallClock();
      }
    }
    HeadlessBackend::waitPoint(kind, d);
  }
  std::optional<bool> otherGotIt;
  double lookAfter = 0;
  std::optional<LockRecord> record;
  double recordAt = 0;

 private:
  std::filesystem::path dir_;
};

TEST(DataLock, TeacherIsSentBackToTheStartMenuWhileAnotherProgramWorks) {
  // Two starts of the program on one directory; the first while another program is at work.
  testing::Harness refused(R"(
key B
type 4385QM
expect 2 25 L E E R K R A C H T E N D E E L
expect 12 16 De gegevens zijn in gebruik op een andere computer.
snap lock-notice
key x
expect 8 25 A - spelletjes spelen
key A
expect 23 25 Druk op de letter van het spelletje
key S
key S
)");
  const auto dir = refused.dir;
  {
    OtherProgram other(dir);
    ASSERT_TRUE(other.held());
    EXPECT_EQ(refused.runProgram(), 0) << refused.messages.str();
    const std::string t = refused.traceText();
    EXPECT_NE(t.find(R"("event":"dataLock")"), std::string::npos) << t;
    EXPECT_NE(t.find(R"("state":"inUse")"), std::string::npos) << t;
    EXPECT_FALSE(std::filesystem::exists(dir / "tovgroep.dat")) << "the teacher's part never opened";
    EXPECT_NE(t.find(R"("choice":"A")"), std::string::npos) << "free play stays open";
  }
  // The other program has ended: the next start is admitted, holds the lock while the teacher's
  // part runs, and renews its heartbeat while the teacher's part waits for a key.
  std::string error;
  auto script = device::parseScript(
      "key B\ntype 4385QM\nexpect 6 30 HOOFDMENU\nwait 200\nkey s\nexpect 8 25 A - spelletjes spelen\nkey S\n",
      error);
  std::ostringstream messages, trace;
  LockProbe backend(script, dir, messages);
  backend.lookAfter = 190;
  device::Device dev(backend);
  dev.setTrace(&trace);
  Context ctx(dev);
  ctx.data = DataStore(dir);
  try {
    runProgram(ctx, "", 1);
  } catch (const device::ExitRequest& exit) {
    EXPECT_EQ(exit.status, 0) << messages.str();
  }
  EXPECT_TRUE(backend.scriptDone()) << messages.str();
  EXPECT_EQ(trace.str().find(R"("event":"dataLock")"), std::string::npos) << trace.str();
  ASSERT_TRUE(backend.otherGotIt.has_value()) << "the main menu was shown";
  EXPECT_FALSE(*backend.otherGotIt);
  ASSERT_TRUE(backend.record.has_value()) << "the lock file holds a record";
  EXPECT_EQ(backend.record->pid, ::getpid());
  EXPECT_LT(backend.record->start, virtualStart() + 60);
  EXPECT_GT(backend.record->heartbeat, backend.recordAt - DataLock::kRenewSeconds - 1);
  EXPECT_TRUE(OtherProgram(dir).held()) << "released when the teacher's part ended";
  EXPECT_EQ(testing::fileBytes(dir / DataLock::kFileName), "") << "and its record went with it";
}

// A share that does not pass fcntl locks on to the files it shows (bindfs without
// --enable-lock-forwarding): a program on the share gets the fcntl lock while another program
// holds it on the directory itself, as if it were another computer.
class ShareWithoutLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::haveProgram("bindfs")) {
      if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
        FAIL() << "bindfs is missing (Debian package bindfs)";
      GTEST_SKIP() << "bindfs is missing (apt-get install bindfs)";
    }
    std::error_code ec;
    if (!std::filesystem::exists("/dev/fuse", ec)) GTEST_SKIP() << "no FUSE here (/dev/fuse)";
    root_ = testing::freshDirectory("share");
    dir = root_ / "server";
    share = root_ / "share";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(share);
    const auto mount = testing::runCommand({"bindfs", dir.string(), share.string()});
    if (mount.status != 0) GTEST_SKIP() << "cannot mount with bindfs here: " << mount.output;
    mounted_ = true;
  }
  void TearDown() override {
    if (!mounted_) return;
    if (testing::runCommand({"fusermount3", "-u", share.string()}).status != 0 &&
        testing::runCommand({"fusermount", "-u", share.string()}).status != 0)
      ::umount2(share.c_str(), MNT_DETACH);
  }

  std::filesystem::path dir, share;

 private:
  std::filesystem::path root_;
  bool mounted_ = false;
};

// Whether a process of its own gets an fcntl lock on the file.
bool fcntlLockIsFree(const std::filesystem::path& file) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(file.c_str(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ShareWithoutLocks, SecondProgramIsRefusedByTheRecord) {
  OtherProgram first(dir);
  ASSERT_TRUE(first.held());
  ASSERT_FALSE(fcntlLockIsFree(dir / DataLock::kFileName));
  ASSERT_TRUE(fcntlLockIsFree(share / DataLock::kFileName)) << "the share passes locks on";
  {
    const DataLock onShare = DataLock::acquire(DataDirectory{share, {}}, systemNow());
    EXPECT_EQ(onShare.state(), DataLock::State::inUse) << onShare.reason();
    ASSERT_TRUE(onShare.holder().has_value());
    EXPECT_EQ(onShare.holder()->pid, first.pid());
  }
  std::ostringstream out;
  EXPECT_EQ(runCheck(share, out), 2);
  EXPECT_NE(out.str().find("in use by tovertal on host "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(", process " + std::to_string(first.pid()) + " "), std::string::npos)
      << out.str();
  EXPECT_FALSE(std::filesystem::exists(dir / "tovres.dat")) << "nothing was prepared";
}

// The whole program on the share, its virtual clock some time after the other program's last
// heartbeat: refused while the heartbeat is under two minutes old, and taking the record over,
// with a word on standard error, once it is older.
TEST_F(ShareWithoutLocks, StaleHeartbeatIsTakenOver) {
  struct Case {
    const char* start;
    bool refused;
  };
  for (const Case c : {Case{"2025-09-01 09:01:50", true}, Case{"2025-09-01 09:02:10", false}}) {
    SCOPED_TRACE(c.start);
    OtherProgram other(dir, virtualStart());
    ASSERT_TRUE(other.held());
    testing::Harness second(c.refused ? "key B\ntype 4385QM\nexpect 12 16 De gegevens zijn in gebruik\nkey x\nkey S\n"
                                      : "key B\ntype 4385QM\nexpect 6 30 HOOFDMENU\nkey s\nkey S\n",
                            c.start);
    second.ctx->data = DataStore(share);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(second.runProgram(), 0) << second.messages.str();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string t = second.traceText();
    if (c.refused) {
      EXPECT_NE(t.find(R"("state":"inUse")"), std::string::npos) << t;
      EXPECT_EQ(err, "");
      EXPECT_FALSE(std::filesystem::exists(dir / "tovgroep.dat"));
    } else {
      EXPECT_NE(t.find(R"("state":"takenOver")"), std::string::npos) << t;
      EXPECT_NE(err.find("tovertal: took over the data lock of " + share.string() +
                         " from tovertal on host "),
                std::string::npos)
          << err;
      EXPECT_NE(err.find(", process " + std::to_string(other.pid()) + " (heartbeat 2025-09-01 09:00:00 UTC)"),
                std::string::npos)
          << err;
      EXPECT_TRUE(std::filesystem::exists(dir / "tovgroep.dat")) << "the teacher's part opened";
    }
  }
}

}  // namespace
}  // namespace tov
