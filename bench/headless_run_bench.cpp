// The whole program, as a process, playing one 300-second game from a script: start menu, free
// play, an addition game answered every second until its time is up, back to the choice menu.
// The machine is shared, so each figure is the fastest of several runs, beside the fastest start
// of the same program that only prints its version (the floor any run pays: loading the program
// and its libraries). "faster" is program time over wall time; the aim is about 30,000 (a run
// well under 10 ms).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall seconds of one run of the program with args; negative when it failed.
double runOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(TOVERTAL_BENCH_PROGRAM)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, TOVERTAL_BENCH_PROGRAM, &actions, nullptr, argv.data(),
                                  environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

double fastestOf(int runs, const std::vector<std::string>& args) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < runs; ++i) {
    const double wall = runOnce(args);
    if (wall < 0) return -1;
    best = std::min(best, wall);
  }
  return best;
}

void BM_ScriptedGameProcess(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "tovertal-bench-game";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "game.txt";
  {
    std::ofstream out(script);
    out << "key A\nkey f\nwait 2\n";
    for (int i = 0; i < 150; ++i) out << "type 5\nkey Enter\nwait 1\n";
  }
  std::vector<std::string> game = {"--data", (dir / "data").string(), "--script",
                                   script.string(), "--snapshots", (dir / "snaps").string()};
  // Once with the trace, for the program time; the timed runs write none (a trace is flushed
  // at every event).
  std::vector<std::string> traced = game;
  traced.insert(traced.end(), {"--trace", (dir / "trace.jsonl").string()});
  if (runOnce(traced) < 0) {
    state.SkipWithError("the program did not run");
    return;
  }
  double wall = 0, floor = 0;
  for (auto _ : state) {
    wall = fastestOf(20, game);
    floor = fastestOf(20, {"--version"});
    if (wall < 0 || floor < 0) {
      state.SkipWithError("the program did not run");
      return;
    }
  }
  // Program time: from the start of the virtual clock to the last event of the trace, the end
  // of the game's banner (the run ends at the next wait for a key).
  std::ifstream trace(dir / "trace.jsonl");
  std::string line, last;
  while (std::getline(trace, line)) last = line;
  auto stamp = [](const std::string& l) {
    const auto at = l.find("\"t\":");
    return at == std::string::npos ? 0.0 : std::stod(l.substr(at + 4));
  };
  const double program = stamp(last) - 9 * 3600.0;
  state.counters["wall_ms"] = wall * 1000;
  state.counters["floor_ms"] = floor * 1000;
  state.counters["program_s"] = program;
  state.counters["faster"] = program / wall;
  state.counters["x_floor"] = wall / floor;
  fs::remove_all(dir);
}
BENCHMARK(BM_ScriptedGameProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
