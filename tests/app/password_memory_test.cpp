// The teacher password in the memory of the running program: a core taken while the teacher's
// part is open holds no copy of it, wherever it was installed, and this user cannot take one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "data/data_bytes.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/run_command.h"

namespace tov {
namespace {

using testing::fileBytes;
using testing::putFile;

constexpr char kPassword[] = "ZwaluwStaart7";

// Reads the trace FIFO until a line holds what; false when the program wrote none in time.
bool traceReaches(const std::filesystem::path& fifo, std::string_view what) {
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (seen.find(what) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 100);
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
    else std::this_thread::sleep_for(std::chrono::milliseconds(5));  // no writer yet
  }
  ::close(fd);
  return seen.find(what) != std::string::npos;
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

TEST(PasswordInMemory, ACoreOfTheTeachersPartHoldsNoCopyOfThePassword) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory makes a core of terabytes";
#endif
  if (!testing::haveProgram("gcore")) GTEST_SKIP() << "gcore (gdb) is not installed";
  struct Case {
    const char* where;
    std::vector<std::string> words;  // after the options
    std::string conf;
    bool environment;
  };
  for (const Case& c : {Case{"command line", {"--", kPassword}, "", false},
                        Case{"settings file", {}, std::string("password = ") + kPassword + "\n", false},
                        Case{"environment", {}, "", true}}) {
    SCOPED_TRACE(c.where);
    const auto dir = testing::freshDirectory(std::string("core-") + (c.environment ? "env" : c.conf.empty() ? "argv" : "conf"));
    std::filesystem::create_directories(dir / "data");
    if (!c.conf.empty()) {
      putFile(dir / "data" / "tovertal.conf", c.conf);
      ::chmod((dir / "data" / "tovertal.conf").c_str(), 0600);
    }
    // The keys one by one, so that the script holds no copy of its own; the run then waits in
    // the main menu for a moment that is far away.
    std::string script = "key B\n";
    for (const char* k = kPassword; *k; ++k) script += std::string("key ") + static_cast<char>(std::tolower(*k)) + "\n";
    script += "expect 6 30 HOOFDMENU\nat 170000 expect 6 30 HOOFDMENU\n";
    putFile(dir / "script", script);
    const auto trace = dir / "trace";
    ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
    std::vector<std::string> args = {"--script", (dir / "script").string(), "--data", (dir / "data").string(),
                                     "--snapshots", (dir / "snaps").string(), "--trace", trace.string()};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const bool environment = c.environment;
    const pid_t pid = testing::startProgram({args, [environment] {
                                               if (environment) ::setenv("TOVERTAL_PASSWORD", kPassword, 1);
                                               return true;
                                             }},
                                            dir / "run");
    const bool open = traceReaches(trace, R"("result":"right")");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the main menu
    ::kill(pid, SIGSTOP);
    const testing::CommandResult core =
        open ? testing::runCommand({"gcore", "-o", (dir / "core").string(), std::to_string(pid)})
             : testing::CommandResult{};
    ::kill(pid, SIGKILL);
    const testing::ProgramRun run = testing::waitForProgram(pid, dir / "run");
    ASSERT_TRUE(open) << run.err;
    const auto coreFile = dir / ("core." + std::to_string(pid));
    if (::geteuid() != 0) {
      // The program is not dumpable: its own user may not look into it.
      EXPECT_NE(core.status, 0) << core.output;
      EXPECT_FALSE(std::filesystem::exists(coreFile));
      continue;
    }
    ASSERT_EQ(core.status, 0) << core.output;
    const std::string memory = lowerCase(fileBytes(coreFile));
    EXPECT_GT(memory.size(), 100000u);
    EXPECT_EQ(memory.find(lowerCase(kPassword)), std::string::npos) << "a copy in " << coreFile;
    std::filesystem::remove(coreFile);
  }
}

}  // namespace
}  // namespace tov
