// The program as a person starts it: what it loads and what it says when it cannot show itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs the program with args, the environment less the names in unset and with the settings in
// set ("NAME=value").
ProgramRun runProgram(const std::vector<std::string>& args, const std::vector<std::string>& unset,
               const std::vector<std::string>& set = {}) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    for (const std::string& name : unset) ::unsetenv(name.c_str());
    for (const std::string& s : set) ::putenv(const_cast<char*>(s.c_str()));
    std::vector<char*> argv{const_cast<char*>(TOVERTAL_TEST_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TOVERTAL_TEST_PROGRAM, argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  return run;
}

// Started over ssh or before the desktop is up.
TEST(ProgramStart, WithoutADisplayEndsAtOnceWithOneClearLine) {
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec)) GTEST_SKIP() << "a console display may open here";
  const auto dir = tov::testing::freshDirectory("start");
  const ProgramRun run = runProgram({"--data", dir.string()},
                             {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "tovertal: no display found (use --headless to run without a window)\n");
}

// The libraries SDL brings cost a headless run more time than the run itself.
TEST(ProgramStart, AHeadlessRunLoadsNoSdl) {
  const auto dir = tov::testing::freshDirectory("start");
  const ProgramRun run = runProgram({"--headless", "--data", dir.string()}, {}, {"LD_DEBUG=libs"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("libstdc++"), std::string::npos) << "no loader trace";
  EXPECT_EQ(run.output.find("libSDL2"), std::string::npos);
}

}  // namespace
