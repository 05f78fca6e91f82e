// What a present costs the processor before SDL copies the texture to the window: the page
// brought to the shown size (1280x960 here, the first window on a 1920x1200 desktop), against
// memcpy of the same output bytes in the same run. "ratio" is the scaling's time over the copy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "device/screen.h"
#include "device/page_scaler.h"

using namespace tov::device;

namespace {

using Clock = std::chrono::steady_clock;

std::array<std::uint32_t, 16> colours() {
  std::array<std::uint32_t, 16> c;
  for (int i = 0; i < 16; ++i) c[i] = 0xFF000000u | egaColourRgb(defaultEgaPalette()[i]);
  return c;
}

// Output rows first..last scaled, against memcpy of as many output bytes.
void scaleRows(benchmark::State& state, int width, int height, int firstRow, int lastRow) {
  Screen screen;
  screen.setGraphicsMode();
  for (int y = 0; y < kScreenHeight; y += 3) screen.pixelLine(0, y, kScreenWidth - 1, y, y % 16);
  PageScaler scaler;
  scaler.configure(width, height);
  const auto [o0, o1] = scaler.outputRows(firstRow, lastRow);
  const auto bytes = static_cast<std::size_t>(o1 - o0 + 1) * width * 4;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4), copy(out.size());
  const auto table = colours();
  const auto start = Clock::now();
  for (auto _ : state) {
    scaler.scaleRows(screen.pixels(), table, o0, o1, out.data() + std::size_t(o0) * width * 4,
                     width * 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double scaleTime = std::chrono::duration<double>(Clock::now() - start).count();
  const auto copyStart = Clock::now();
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    std::memcpy(copy.data(), out.data(), bytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  const double copyTime = std::chrono::duration<double>(Clock::now() - copyStart).count();
  state.counters["ratio"] = copyTime > 0 ? scaleTime / copyTime : 0;
  state.counters["rows"] = o1 - o0 + 1;
}

void BM_WholePageTo1280x960(benchmark::State& state) { scaleRows(state, 1280, 960, 0, 349); }
BENCHMARK(BM_WholePageTo1280x960);

// The start menu's walker: a picture 34 rows high moved by one step.
void BM_WalkerStepTo1280x960(benchmark::State& state) { scaleRows(state, 1280, 960, 100, 133); }
BENCHMARK(BM_WalkerStepTo1280x960);

void BM_WholePageTo1440x1080(benchmark::State& state) { scaleRows(state, 1440, 1080, 0, 349); }
BENCHMARK(BM_WholePageTo1440x1080);

}  // namespace
