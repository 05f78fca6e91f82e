// The whole program, as a process, playing one 300-second game from a script: start menu, free
// play, an addition game until its time is up, back to the choice menu; once answered wrong
// every second, once answered right all through, with its cartoons.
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

// The events of a trace file, one line each.
std::vector<std::string> traceLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

double numberAfter(const std::string& line, const std::string& field) {
  const auto at = line.find("\"" + field + "\":");
  return at == std::string::npos ? 0.0 : std::stod(line.substr(at + field.size() + 3));
}

// Times the program playing `script` in `dir`, and reports program time over wall time.
void measureScript(benchmark::State& state, const fs::path& dir, const fs::path& script) {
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
  const std::vector<std::string> events = traceLines(dir / "trace.jsonl");
  const double program = (events.empty() ? 0.0 : numberAfter(events.back(), "t")) - 9 * 3600.0;
  int rewards = 0;
  for (const std::string& e : events) rewards += e.find("\"event\":\"reward\"") != std::string::npos;
  state.counters["wall_ms"] = wall * 1000;
  state.counters["floor_ms"] = floor * 1000;
  state.counters["program_s"] = program;
  state.counters["cartoons"] = rewards;
  state.counters["faster"] = program / wall;
  state.counters["x_floor"] = wall / floor;
}

// Game f answered wrong at every problem: the program mostly waits.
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
  measureScript(state, dir, script);
  fs::remove_all(dir);
}
BENCHMARK(BM_ScriptedGameProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// Game f answered right all through its 300 seconds, so that every series of right answers
// plays its cartoon. The script is found by playing: each run answers the problems known so far
// and shows the next one in its trace, until the game ends.
void BM_PlayedGameProcess(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "tovertal-bench-played";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "game.txt";
  std::vector<int> answers;
  for (;;) {
    {
      std::ofstream out(script);
      out << "key A\nkey f\nwait 2\nkey Space\n";
      for (int a : answers) out << "type " << a << "\nkey Enter\n";
      out << "wait 3\n";
    }
    if (runOnce({"--data", (dir / "data").string(), "--script", script.string(), "--snapshots",
                 (dir / "snaps").string(), "--trace", (dir / "trace.jsonl").string()}) < 0) {
      state.SkipWithError("the program did not run");
      return;
    }
    std::vector<std::string> problems;
    for (const std::string& e : traceLines(dir / "trace.jsonl"))
      if (e.find("\"event\":\"problem\"") != std::string::npos) problems.push_back(e);
    if (problems.size() <= answers.size() || answers.size() > 1000) break;
    answers.push_back(static_cast<int>(numberAfter(problems.back(), "answer")));
  }
  measureScript(state, dir, script);
  fs::remove_all(dir);
}
BENCHMARK(BM_PlayedGameProcess)->Unit(benchmark::kMillisecond)->Iterations(1);


}  // namespace
