// One data directory, one writer: a second program is refused while the first holds the lock,
// and admitted once the first has ended, however it ended.
#include "data/data_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "app/program.h"
#include "data/check.h"
#include "data/data_bytes.h"
#include "device/snapshot.h"
#include "support/harness.h"

namespace tov {
namespace {

// Another program on the same directory: a child process that takes the lock and keeps it until
// it is told to end, or is killed.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& dir) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      const DataLock lock = DataLock::acquire(DataDirectory{dir, {}});
      const char got = lock.held() ? 'H' : 'N';
      (void)!::write(ready[1], &got, 1);
      char c;
      (void)!::read(go[0], &c, 1);  // until the test lets go of the pipe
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
    const DataLock refused = DataLock::acquire(DataDirectory{dir, {}});
    EXPECT_EQ(refused.state(), DataLock::State::inUse);
    EXPECT_EQ(refused.notice(), "De gegevens zijn in gebruik op een andere computer.");
    crashes ? first.crash() : first.end();
    DataLock admitted = DataLock::acquire(DataDirectory{dir, {}});
    EXPECT_TRUE(admitted.held());
    // While this one holds it, the other is the one refused; released, it is free again.
    EXPECT_FALSE(OtherProgram(dir).held());
    admitted.release();
    EXPECT_TRUE(OtherProgram(dir).held());
  }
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
  DataLock first = DataLock::acquire(where);
  ASSERT_TRUE(first.held());
  const DataLock second = DataLock::acquire(where);
  EXPECT_EQ(second.state(), DataLock::State::inUse);
  EXPECT_EQ(second.notice(), "De gegevens zijn in gebruik op een andere computer.");
  DataLock moved = std::move(first);
  EXPECT_FALSE(holder.expired());
  moved.release();
  EXPECT_TRUE(holder.expired());
  EXPECT_TRUE(DataLock::acquire(where).held());
  EXPECT_TRUE(holder.expired());  // the lock of that statement went with it
}

TEST(DataLock, LockFileThatIsALinkIsNotFollowed) {
  const auto dir = testing::freshDirectory("lock");
  const auto victim = dir / "letter.txt";
  testing::putFile(victim, "Beste ouders,");
  std::filesystem::create_symlink(victim, dir / DataLock::kFileName);
  const DataLock lock = DataLock::acquire(DataDirectory{dir, {}});
  EXPECT_EQ(lock.state(), DataLock::State::failed);
  EXPECT_EQ(lock.notice(), "Het bestand tovertal.lock kan niet worden geopend.");
  EXPECT_EQ(testing::fileBytes(victim), "Beste ouders,");
}

TEST(DataLock, CheckIsRefusedWhileAnotherProgramWorks) {
  const auto dir = testing::freshDirectory("lock");
  OtherProgram first(dir);
  std::ostringstream out;
  EXPECT_EQ(runCheck(dir, out), 2);
  EXPECT_EQ(out.str().rfind("{\"status\":\"unusable\",\"error\":\"De gegevens zijn in gebruik op een andere computer.", 0), 0u)
      << out.str();
  EXPECT_FALSE(std::filesystem::exists(dir / "tovres.dat")) << "nothing was prepared";
}

// A headless backend that, once the teacher's main menu is on the screen, has another program try
// the lock: the teacher's part holds it for as long as it runs.
class LockProbe : public device::HeadlessBackend {
 public:
  LockProbe(std::optional<device::Script> script, std::filesystem::path dir, std::ostream& messages)
      : HeadlessBackend(*device::parseStartTime("2025-09-01 09:00:00"), std::move(script), dir / "snaps", messages),
        dir_(std::move(dir)) {}
  void waitPoint(device::WaitKind kind, device::Device& d) override {
    if (!otherGotIt && kind == device::WaitKind::KeyPollEmpty &&
        device::textDump(d.screen())[5].find("HOOFDMENU") != std::string::npos)
      otherGotIt = OtherProgram(dir_).held();
    HeadlessBackend::waitPoint(kind, d);
  }
  std::optional<bool> otherGotIt;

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
  // The other program has ended: the next start is admitted, and holds the lock while the
  // teacher's part runs.
  std::string error;
  auto script = device::parseScript(
      "key B\ntype 4385QM\nexpect 6 30 HOOFDMENU\nkey s\nexpect 8 25 A - spelletjes spelen\nkey S\n", error);
  std::ostringstream messages, trace;
  LockProbe backend(script, dir, messages);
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
  EXPECT_TRUE(OtherProgram(dir).held()) << "released when the teacher's part ended";
}

}  // namespace
}  // namespace tov
