/*
 * Starts children by fork and reduces their end to one number: the exit status, or 128 plus a
 * signal. Both the body run in a child and the built program are waited for by the same polling
 * loop with a deadline. The program's output goes through files in the directory given, so
 * starting and waiting must be called with the same one.
 */
#include "support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace tov::testing {

namespace {

int statusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// waitpid with a deadline; the child is killed when it passes it.
int waitWithDeadline(pid_t pid, unsigned timeoutSeconds) {
  // The steady clock keeps the deadline right when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int raw = 0;
  for (;;) {
    // WNOHANG returns 0 while the child still runs, so the loop can look at the deadline between
    // polls. Asking before that check means a child that has just ended keeps its own status.
    const pid_t done = ::waitpid(pid, &raw, WNOHANG);
    if (done == pid) return statusOf(raw);
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      return 128 + SIGALRM;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

int inChild(const std::function<int()>& body, unsigned timeoutSeconds) {
  // Output still buffered would be copied into the child by fork and could then be written twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  // _exit skips the exit handlers and static destructors the child inherited from the test
  // process. Only the low eight bits of the body's result reach the parent: 256 arrives as 0.
  if (pid == 0) ::_exit(body());
  return waitWithDeadline(pid, timeoutSeconds);
}

std::filesystem::path programPath() { return TOVERTAL_TEST_PROGRAM; }

pid_t startProgram(const ProgramStart& start, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const auto out = dir / "stdout", err = dir / "stderr";
  std::vector<std::string> args{programPath().string()};
  args.insert(args.end(), start.args.begin(), start.args.end());
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  // 126 tells that the output files could not be opened, 127 below that the program could not be
  // executed.
  if (o < 0 || e < 0) ::_exit(126);
  ::dup2(o, 1);
  ::dup2(e, 2);
  // The program finds the signals as a shell leaves them.
  ::signal(SIGXFSZ, SIG_DFL);
  // Runs after the output files are open, so a change of user here does not take away the right to
  // write them.
  if (start.prepare && !start.prepare()) ::_exit(kNotPossibleHere);
  // The pointers go into the strings of args, which must not change any more before execv; the
  // null ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

ProgramRun waitForProgram(pid_t pid, const std::filesystem::path& dir, unsigned timeoutSeconds) {
  ProgramRun run;
  run.status = waitWithDeadline(pid, timeoutSeconds);
  run.out = readAll(dir / "stdout");
  run.err = readAll(dir / "stderr");
  return run;
}

ProgramRun runProgram(const ProgramStart& start, const std::filesystem::path& dir) {
  return waitForProgram(startProgram(start, dir), dir);
}

bool becomeNobody() {
  constexpr gid_t kNogroup = 65534;
  constexpr uid_t kNobody = 65534;
  // The order matters: dropping the groups and setting the group need root, so the user changes
  // last. A failure halfway leaves the earlier steps done, which is why this belongs in a child.
  return ::getuid() == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace tov::testing
