// The page operations against memset or memcpy of the same pixels, both timed in the same run
// (the machine is shared and its speed varies): the counter "ratio" is the operation's time over
// its baseline's, "target" the most it may be, and "allocs" the allocations per operation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "device/screen.h"

// Every allocation of the benchmark process is counted; a page operation should make none.
namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

// GCC takes the replacement's free for a mismatch with new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace tov::device;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPage = kScreenWidth * kScreenHeight;

// Runs the operation as the benchmark's timed loop, then the baseline as often, and reports
// the ratio of their mean times; target 0: none set.
template <typename Op, typename Baseline>
void versus(benchmark::State& state, double target, Op op, Baseline baseline) {
  const std::int64_t allocsBefore = allocations.load();
  const auto start = Clock::now();
  for (auto _ : state) op();
  const double opTime = std::chrono::duration<double>(Clock::now() - start).count();
  const std::int64_t allocs = allocations.load() - allocsBefore;
  const std::int64_t n = std::max<std::int64_t>(state.iterations(), 1);
  const auto baseStart = Clock::now();
  for (std::int64_t i = 0; i < n; ++i) baseline();
  const double baseTime = std::chrono::duration<double>(Clock::now() - baseStart).count();
  state.counters["ratio"] = baseTime > 0 ? opTime / baseTime : 0;
  if (target > 0) state.counters["target"] = target;
  state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(n);
}

// The baseline: memset of count bytes of a page-sized buffer.
struct Memset {
  explicit Memset(std::size_t count) : count(count), bytes(kPage, 0) {}
  void operator()() {
    std::memset(bytes.data(), ++value & 15, count);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  std::size_t count;
  std::vector<std::uint8_t> bytes;
  std::uint8_t value = 0;
};

int countAttribute(const Screen& s, int attribute) {
  int n = 0;
  for (int i = 0; i < kPage; ++i) n += s.pixels()[i] == attribute;
  return n;
}

void BM_FullPageBoxVersusMemset(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.setWindow(-10, 20, 1320, 1260, true);
  int colour = 1;
  versus(state, 1.5,
         [&] {
           s.drawLine(-10, 20, 1320, 1260, colour = colour % 15 + 1, LineStyle::FilledBox);
           benchmark::DoNotOptimize(s.pixels());
           benchmark::ClobberMemory();
         },
         Memset(kPage));
}
BENCHMARK(BM_FullPageBoxVersusMemset);

void BM_FullPagePictureVersusMemcpy(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.drawCircle(320, 175, 100, 12);
  PictureBuffer picture;
  s.capturePicture(0, 0, 639, 349, picture);
  std::vector<std::uint8_t> copy(kPage);
  versus(state, 1.5,
         [&] {
           s.placePicture(0, 0, picture);
           benchmark::DoNotOptimize(s.pixels());
           benchmark::ClobberMemory();
         },
         [&] {
           std::memcpy(copy.data(), picture.pixels.data(), kPage);
           benchmark::DoNotOptimize(copy.data());
           benchmark::ClobberMemory();
         });
}
BENCHMARK(BM_FullPagePictureVersusMemcpy);

void BM_FullPageCaptureVersusMemcpy(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  PictureBuffer picture;
  s.capturePicture(0, 0, 639, 349, picture);
  std::vector<std::uint8_t> copy(kPage);
  versus(state, 1.5,
         [&] {
           s.capturePicture(0, 0, 639, 349, picture);
           benchmark::DoNotOptimize(picture.pixels.data());
           benchmark::ClobberMemory();
         },
         [&] {
           std::memcpy(copy.data(), s.pixels(), kPage);
           benchmark::DoNotOptimize(copy.data());
           benchmark::ClobberMemory();
         });
}
BENCHMARK(BM_FullPageCaptureVersusMemcpy);

void BM_PageOfTextVersusMemset(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  std::uint8_t ch = 32;
  versus(state, 10,
         [&] {
           for (int row = 1; row <= kTextRows; ++row)
             for (int column = 1; column <= kTextColumns; ++column)
               s.drawGlyph(row, column, ch++, 14);
           benchmark::DoNotOptimize(s.pixels());
           benchmark::ClobberMemory();
         },
         Memset(kPage));
}
BENCHMARK(BM_PageOfTextVersusMemset);

void BM_CircleVersusMemset(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  const double radius = static_cast<double>(state.range(0));
  s.drawCircle(320, 175, radius, 15);
  const int pixels = countAttribute(s, 15);
  versus(state, 100,
         [&] {
           s.drawCircle(320, 175, radius, 15);
           benchmark::DoNotOptimize(s.pixels());
           benchmark::ClobberMemory();
         },
         Memset(static_cast<std::size_t>(pixels)));
  state.counters["pixels"] = pixels;
}
BENCHMARK(BM_CircleVersusMemset)->Arg(10)->Arg(100)->Arg(300);

// Slanted lines of the length the cartoons draw, in every direction from the middle of the page.
void BM_LinesVersusMemset(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  int pixels = 0;
  auto star = [&](int colour) {
    for (int i = 0; i < 64; ++i) {
      const double t = i * 2 * 3.14159265358979 / 64;
      const int x = 320 + static_cast<int>(70 * std::cos(t)), y = 175 + static_cast<int>(60 * std::sin(t));
      s.pixelLine(320, 175, x, y, colour);
      pixels += std::max(std::abs(x - 320), std::abs(y - 175)) + 1;
    }
  };
  star(15);
  const int perStar = pixels;
  int colour = 1;
  versus(state, 0,
         [&] {
           star(colour = colour % 14 + 1);
           benchmark::DoNotOptimize(s.pixels());
           benchmark::ClobberMemory();
         },
         Memset(static_cast<std::size_t>(perStar)));
  state.counters["pixels"] = perStar;
}
BENCHMARK(BM_LinesVersusMemset);

// A fill of a few pixels, as the figures make them by the dozen: eleven pixels inside a box.
void BM_SmallFillVersusMemset(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.pixelLine(100, 100, 112, 100, 15);
  s.pixelLine(100, 102, 112, 102, 15);
  s.plot(100, 101, 15);
  s.plot(112, 101, 15);
  int colour = 1;
  versus(state, 100,
         [&] {
           s.paintArea(105, 101, colour = colour % 14 + 1, 15);
           benchmark::DoNotOptimize(s.pixels());
           benchmark::ClobberMemory();
         },
         Memset(11));
}
BENCHMARK(BM_SmallFillVersusMemset);

// The whole page round a circle: the fill's own cost per pixel, for comparison only.
void BM_PageFillVersusMemset(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.pixelLine(0, 0, 639, 0, 15);
  s.pixelLine(0, 349, 639, 349, 15);
  s.pixelLine(0, 0, 0, 349, 15);
  s.pixelLine(639, 0, 639, 349, 15);
  s.drawCircle(320, 175, 120, 15);
  int colour = 1;
  s.paintArea(5, 5, colour, 15);
  const int pixels = countAttribute(s, colour);
  versus(state, 0,
         [&] {
           s.paintArea(5, 5, colour = colour % 14 + 1, 15);
           benchmark::DoNotOptimize(s.pixels());
           benchmark::ClobberMemory();
         },
         Memset(static_cast<std::size_t>(pixels)));
}
BENCHMARK(BM_PageFillVersusMemset);

}  // namespace
