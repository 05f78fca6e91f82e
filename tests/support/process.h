// Other processes for the tests: a body run in a child (which may limit or change itself), and
// the built program itself, started as a user would start it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tov::testing {

// Runs body in a forked child; its exit status, or 128 + the signal that ended it. A child that
// is still running after timeoutSeconds is killed (and counts as ended by SIGALRM).
int inChild(const std::function<int()>& body, unsigned timeoutSeconds = 60);

// The exit status a child gives when the system does not allow what a test needs (a mount, a
// change of user): the test is skipped.
inline constexpr int kNotPossibleHere = 77;

struct ProgramStart {
  std::vector<std::string> args;  // after the program name
  // Run before the program replaces the child: change user, set limits, mount. False ends the
  // child with kNotPossibleHere.
  std::function<bool()> prepare;
};

struct ProgramRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// The program "tovertal" as built beside the tests.
std::filesystem::path programPath();

// Starts the program; out and err go to files in dir.
pid_t startProgram(const ProgramStart& start, const std::filesystem::path& dir);
// Waits for it (at most timeoutSeconds, then kills it) and collects what it wrote.
ProgramRun waitForProgram(pid_t pid, const std::filesystem::path& dir, unsigned timeoutSeconds = 120);
ProgramRun runProgram(const ProgramStart& start, const std::filesystem::path& dir);

// Becomes the unprivileged user "nobody" (only when running as root); false when that fails.
bool becomeNobody();

}  // namespace tov::testing
