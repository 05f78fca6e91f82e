/*
 * Runs short scripts against a Device on the headless backend and checks when keys arrive, what is
 * written to disk and how a run ends. The script moves on when the program looks for a key and
 * finds none waiting, while its timed commands act as virtual time passes. A run ends by an
 * ExitRequest thrown out of a device call: status 0 for a used-up script, 3 for a failed check, 4
 * for running too long.
 */
#include "device/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "device/device.h"
#include "device/snapshot.h"

using namespace tov::device;
namespace fs = std::filesystem;

namespace {

// A scripted headless run writing its snapshots into a fresh directory.
class HeadlessTest : public ::testing::Test {
 protected:
  // The test's name and the process id keep tests that run side by side out of each other's files.
  // What an earlier run left is removed first.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          (std::string("tov_headless_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The script must parse, or backend and dev stay null. The backend is made first because the
  // device is built on it.
  void start(std::string_view script) {
    std::string error;
    auto parsed = parseScript(script, error);
    ASSERT_TRUE(parsed) << error;
    backend = std::make_unique<HeadlessBackend>(*parseStartTime("2025-09-01 09:00:00"),
                                                std::move(parsed), dir, messages);
    dev = std::make_unique<Device>(*backend);
    dev->screen().setGraphicsMode();
  }

  // Runs body until the run ends and gives the exit status.
  template <typename Body>
  int exitStatus(Body body) {
    // Catching the request here lets a test go on to look at the files and messages the ended run
    // left behind.
    try {
      body();
    } catch (const ExitRequest& e) {
      return e.status;
    }
    ADD_FAILURE() << "the run did not end";
    return -1;
  }

  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  std::ostringstream messages;
  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<Device> dev;
};

// Looking at keys() directly brings nothing in; keyWaiting(), readKey() and waitKey() do, one key
// at a time and only while the queue is empty.
TEST_F(HeadlessTest, KeysArriveOneAtATimeWhenTheKeyboardIsPolledEmpty) {
  start("type ab\nkey Up\n");
  EXPECT_TRUE(dev->keys().empty());  // nothing before the program looks
  EXPECT_TRUE(dev->keyWaiting());
  EXPECT_EQ(dev->keys().size(), 1u);
  EXPECT_TRUE(dev->keyWaiting());  // a waiting key brings no second one
  EXPECT_EQ(dev->keys().size(), 1u);
  EXPECT_EQ(dev->readKey(), "a");
  EXPECT_EQ(dev->waitKey(), 'b');
  EXPECT_EQ(dev->readKey(), std::string("\0\x48", 2));
}

// Discarding empties the queue without asking the script for more, so 'j' is still to come after
// the first call. The loop then brings 'n' into the queue, where the last discard does take it.
TEST_F(HeadlessTest, DiscardBeforeAWaitNeverSwallowsAScriptedKey) {
  start("type jn\n");
  dev->discardKeys();
  EXPECT_EQ(dev->waitKey(), 'j');
  dev->discardKeys();
  while (!dev->keyWaiting()) {
  }
  dev->discardKeys();  // 'n' was waiting: typed ahead, so it goes
  EXPECT_TRUE(dev->keys().empty());
  EXPECT_EQ(exitStatus([&] { dev->waitKey(); }), 0);
}

TEST_F(HeadlessTest, TakingWaitingKeysBringsNoScriptedOnes) {
  start("type ab\n");
  EXPECT_TRUE(dev->takeWaitingKeys().empty());
  EXPECT_TRUE(dev->keyWaiting());
  const auto keys = dev->takeWaitingKeys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], "a");
  EXPECT_EQ(dev->waitKey(), 'b');
}

// The loop body is empty, so the five seconds pass through the virtual time that polling costs.
// The upper bound shows that the key comes as soon as the wait is over.
TEST_F(HeadlessTest, WaitHoldsKeysBackForThatMuchProgramTime) {
  start("wait 5\ntype x\n");
  while (!dev->keyWaiting()) {
  }
  EXPECT_GE(backend->elapsed(), 5.0);
  EXPECT_LT(backend->elapsed(), 5.01);
}

TEST_F(HeadlessTest, WaitCountsDelaysToo) {
  start("type a\nwait 10\ntype b\n");
  EXPECT_EQ(dev->waitKey(), 'a');
  int delays = 0;
  while (!dev->keyWaiting()) {
    dev->delaySeconds(1);
    ++delays;
  }
  EXPECT_NEAR(delays, 10, 1);
  EXPECT_EQ(dev->readKey(), "b");
}

// The check stands between the two keys and is made when the program asks for the next one. Made
// right after 'x' was handed out, it would find the screen still without the text.
TEST_F(HeadlessTest, ExpectIsCheckedAfterTheProgramHandledTheKey) {
  start("type x\nexpect 5 10 GOED\ntype y\n");
  EXPECT_EQ(dev->waitKey(), 'x');
  dev->screen().moveCursor(5, 10);
  dev->screen().printText("GOED");
  EXPECT_EQ(dev->waitKey(), 'y');
}

TEST_F(HeadlessTest, FailedExpectEndsWithStatusThree) {
  start("expect 5 10 GOED\ntype y\n");
  dev->screen().moveCursor(5, 10);
  dev->screen().printText("FOUT");
  EXPECT_EQ(exitStatus([&] { dev->keyWaiting(); }), 3);
  EXPECT_NE(messages.str().find("line 1"), std::string::npos) << messages.str();
  EXPECT_NE(messages.str().find("FOUT"), std::string::npos) << messages.str();
  EXPECT_TRUE(fs::exists(dir / "failed.png"));
}

TEST_F(HeadlessTest, UsedUpScriptEndsWithStatusZeroAndAnEndSnapshot) {
  start("type q\nsnap after\n");
  EXPECT_EQ(dev->waitKey(), 'q');
  dev->screen().moveCursor(1, 1);
  dev->screen().printText("Klaar");
  EXPECT_EQ(exitStatus([&] { dev->waitKey(); }), 0);
  ASSERT_TRUE(fs::exists(dir / "end.png"));
  ASSERT_TRUE(fs::exists(dir / "after.png"));
  const std::string end = readFile(dir / "end.txt");
  EXPECT_EQ(end.substr(0, 5), "Klaar");
  EXPECT_EQ(readFile(dir / "after.txt"), end);
}

TEST_F(HeadlessTest, ClockReadsAloneDoNotRunTheScript) {
  start("type z\n");
  for (int i = 0; i < 100; ++i) dev->secondsSinceMidnight();
  EXPECT_TRUE(dev->keys().empty());
  EXPECT_NEAR(backend->elapsed(), 0.1, 1e-6);
}

// The wait is longer than the run limit, so the key never comes. Steps of 3600 s can overshoot the
// limit by one step, and the extra second covers the cost of polling.
TEST_F(HeadlessTest, PassingFortyEightHoursEndsWithStatusFour) {
  start("wait 1000000\ntype z\n");
  EXPECT_EQ(exitStatus([&] {
              for (;;) {
                dev->keyWaiting();
                dev->delaySeconds(3600);
              }
            }),
            4);
  EXPECT_GT(backend->elapsed(), HeadlessBackend::kRunLimit);
  EXPECT_LT(backend->elapsed(), HeadlessBackend::kRunLimit + 3601);
}

// The limit holds without a script too: 47 hours pass, and the next two would make 49.
TEST(HeadlessNoScript, LongDelayEndsWithStatusFour) {
  std::ostringstream messages;
  HeadlessBackend backend(0, std::nullopt, ".", messages);
  Device dev(backend);
  dev.delaySeconds(47 * 3600.0);
  try {
    dev.delaySeconds(2 * 3600.0);
    ADD_FAILURE() << "no exit";
  } catch (const ExitRequest& e) {
    EXPECT_EQ(e.status, 4);
  }
}

// The snapshot falls inside the 3 s delay, yet the clock stands at exactly 3 afterwards: stopping
// for timed commands adds no time.
TEST_F(HeadlessTest, TimedCommandsActInTheMiddleOfAWait) {
  start("at 2.5 snap mid\nat 2.5 expect 1 1 Eerst\nat 4 expect 1 1 Dan\ntype x\n");
  dev->screen().moveCursor(1, 1);
  dev->screen().printText("Eerst");
  dev->delaySeconds(3);  // the page is taken at 2.5 s, within the delay
  EXPECT_DOUBLE_EQ(backend->elapsed(), 3);
  dev->screen().moveCursor(1, 1);
  // The two spaces wipe the last letters of "Eerst", which would otherwise leave "Danst".
  dev->screen().printText("Dan  ");
  // 36.4 ticks are 2 s, so the tone runs from 3 s to 5 s.
  dev->playTone(440, 18.2 * 2);  // the check at 4 s falls within the tone
  ASSERT_TRUE(fs::exists(dir / "mid.png"));
  EXPECT_EQ(readFile(dir / "mid.txt").substr(0, 5), "Eerst");
  EXPECT_EQ(dev->waitKey(), 'x');
  EXPECT_TRUE(backend->scriptDone());
}

// The pause asks for 10 s but is cut off at the check, so the clock must stand at exactly 1.
TEST_F(HeadlessTest, FailedTimedExpectEndsWithStatusThreeAtItsMoment) {
  start("at 1 expect 5 10 GOED\ntype y\n");
  dev->screen().moveCursor(5, 10);
  dev->screen().printText("FOUT");
  EXPECT_EQ(exitStatus([&] { dev->pause(10); }), 3);
  EXPECT_DOUBLE_EQ(backend->elapsed(), 1);
  EXPECT_NE(messages.str().find("line 1, at 1 s"), std::string::npos) << messages.str();
  EXPECT_TRUE(fs::exists(dir / "failed.png"));
}

TEST_F(HeadlessTest, TheRunWaitsForItsTimedCommands) {
  start("type a\nat 7 snap later\n");
  EXPECT_EQ(dev->waitKey(), 'a');
  // The keys are used up; the program waits with nothing typed until the snap has been taken.
  EXPECT_EQ(exitStatus([&] { dev->waitKey(); }), 0);
  EXPECT_GE(backend->elapsed(), 7.0);
  EXPECT_LT(backend->elapsed(), 7.01);
  EXPECT_TRUE(fs::exists(dir / "later.png"));
  EXPECT_TRUE(fs::exists(dir / "end.png"));
}

// finish() reports timed commands that never came due, a snapshot as well as a check, and gives
// status 3 for them.
TEST_F(HeadlessTest, ARunThatEndsBeforeATimedExpectFails) {
  start("at 30 snap never\nat 60 expect 1 1 x\n");
  dev->delaySeconds(5);
  EXPECT_EQ(backend->finish(*dev), 3);
  EXPECT_NE(messages.str().find("line 1: the run ended before 30 s"), std::string::npos)
      << messages.str();
  EXPECT_NE(messages.str().find("line 2: the run ended before 60 s"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "never.png"));
}

// Backspace takes the 'b' away and Up adds nothing, which leaves "acd". Screen positions count
// from 1 and the dump from 0, so row 10, column 20 is [9] and 19. Three letters put the cursor at
// 20 + 3 = 23.
TEST_F(HeadlessTest, ReadLineEditsWithBackspace) {
  start("type ab\nkey Backspace\ntype cd\nkey Up Enter\n");
  dev->screen().moveCursor(10, 20);
  EXPECT_EQ(dev->readLine(10), "acd");
  EXPECT_EQ(textDump(dev->screen())[9].substr(19, 4), "acd ");
  EXPECT_EQ(dev->screen().cursorColumn(), 23);
}

TEST_F(HeadlessTest, ReadLineStopsAtItsLength) {
  start("type abcdef\nkey Enter\n");
  dev->screen().moveCursor(1, 1);
  EXPECT_EQ(dev->readLine(3), "abc");
}

}  // namespace
