// The start menu waiting for ten minutes of program time, as a scripted headless run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/context.h"
#include "app/program.h"
#include "device/headless/headless.h"

namespace {

// The data directory is made once and used again by each of the three iterations, but script,
// backend, device and context are new in each, so building them is part of the measured time.
void BM_StartMenuTenMinutes(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "tovertal-bench-start";
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    std::string error;
    // S is the choice that ends the loop of runProgram.
    auto script = tov::device::parseScript("wait 600\nkey S\n", error);
    std::ostringstream messages;
    tov::device::HeadlessBackend backend(*tov::device::parseStartTime("2025-09-01 09:00:00"),
                                         std::move(script), dir, messages);
    tov::device::Device dev(backend);
    tov::Context ctx(dev);
    ctx.data = tov::DataStore(dir);
    // Caught inside the loop, an ExitRequest still lets the elapsed time be read.
    try {
      tov::runProgram(ctx, "", 1);
    } catch (const tov::device::ExitRequest&) {
    }
    benchmark::DoNotOptimize(backend.elapsed());
    state.counters["virtual_s"] = backend.elapsed();
  }
}
BENCHMARK(BM_StartMenuTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
