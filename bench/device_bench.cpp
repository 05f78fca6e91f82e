// Costs of the page primitives per pixel touched, and of a headless run that only polls.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <vector>

#include "device/device.h"
#include "device/headless/headless.h"
#include "device/screen.h"

using namespace tov::device;

namespace {

// Page-wide cases report in this unit, so items per second reads as pixels per second. The corner
// coordinates 639 and 349 used below presume a page of 640 by 350.
constexpr std::int64_t kPagePixels = kScreenWidth * kScreenHeight;

// Scans the whole page, adding 0 or 1 per pixel, so callers keep it outside their timed loops.
int countAttribute(const Screen& s, int attribute) {
  int n = 0;
  for (std::int64_t i = 0; i < kPagePixels; ++i) n += s.pixels()[i] == attribute;
  return n;
}

void BM_FilledBox(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  int colour = 1;
  for (auto _ : state) {
    s.drawLine(0, 0, 639, 349, colour, LineStyle::FilledBox);
    // Runs 1 to 15 and back to 1, never 0, so each box differs in colour from the one before.
    colour = colour % 15 + 1;
    benchmark::DoNotOptimize(s.pixels());
  }
  state.SetItemsProcessed(state.iterations() * kPagePixels);
}
BENCHMARK(BM_FilledBox);

void BM_Line(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  for (auto _ : state) {
    s.drawLine(0, 0, 639, 349, 15);
    s.drawLine(0, 349, 639, 0, 14);
    benchmark::DoNotOptimize(s.pixels());
  }
  // Both diagonals are wider than tall, so each counts as one pixel per column: 2 * 640 = 1280 an
  // iteration.
  state.SetItemsProcessed(state.iterations() * 2 * kScreenWidth);
}
BENCHMARK(BM_Line);

void BM_Circle(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  const double radius = static_cast<double>(state.range(0));
  s.drawCircle(320, 175, radius, 15);
  // Counted from the page rather than worked out from the radius, so parts falling outside the
  // page do not count. Each redraw repeats this same circle.
  const int pixels = countAttribute(s, 15);
  for (auto _ : state) {
    s.drawCircle(320, 175, radius, 15);
    benchmark::DoNotOptimize(s.pixels());
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_Circle)->Arg(10)->Arg(100)->Arg(300);

void BM_FloodFill(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.drawLine(0, 0, 639, 349, 15, LineStyle::Box);
  // A second closed shape inside, so the fill has to go round it.
  s.drawCircle(320, 175, 120, 15);
  int colour = 1;
  for (auto _ : state) {
    s.paintArea(5, 5, colour, 15);
    // Stays within 1 to 14: a fill in 15 would look like the border, and the next fill could not
    // pass through it.
    colour = colour % 14 + 1;
    benchmark::DoNotOptimize(s.pixels());
  }
  // The loop has already stepped colour on, so this steps it back to the last fill's: 2 gives 14 %
  // 14 + 1 = 1, and 1 gives 13 % 14 + 1 = 14.
  state.SetItemsProcessed(state.iterations() * countAttribute(s, (colour + 12) % 14 + 1));
}
BENCHMARK(BM_FloodFill);

void BM_FloodFillTile(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.drawLine(0, 0, 639, 349, 15, LineStyle::Box);
  // Built from a list of characters because a plain literal would end at its first zero byte and
  // leave the string empty.
  const std::string tile{'\0', '\0', '\0', '\x55'};
  for (auto _ : state) {
    s.paintTile(5, 5, tile, 15);
    benchmark::DoNotOptimize(s.pixels());
  }
  // The one-pixel box border is not filled, hence 638 * 348 pixels.
  state.SetItemsProcessed(state.iterations() * (kScreenWidth - 2) * (kScreenHeight - 2));
}
BENCHMARK(BM_FloodFillTile);

void BM_TextCell(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  std::uint8_t ch = 32;
  for (auto _ : state) {
    for (int row = 1; row <= kTextRows; ++row)
      for (int column = 1; column <= kTextColumns; ++column) s.drawGlyph(row, column, ch++, 14);
    benchmark::DoNotOptimize(s.pixels());
  }
  state.SetItemsProcessed(state.iterations() * kPagePixels);
}
BENCHMARK(BM_TextCell);

void BM_CapturePlace(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.drawCircle(320, 175, 100, 12);
  PictureBuffer buffer;
  // Corners are inclusive, so the capture ends at (299, 199). The copy at (300, 200) starts just
  // beyond it, and every iteration captures the same pixels.
  const int w = 200, h = 100;
  for (auto _ : state) {
    s.capturePicture(100, 100, 100 + w - 1, 100 + h - 1, buffer);
    s.placePicture(300, 200, buffer);
    benchmark::DoNotOptimize(s.pixels());
  }
  state.SetItemsProcessed(state.iterations() * 2 * w * h);
}
BENCHMARK(BM_CapturePlace);

// The palette expansion a presenting backend does for every changed page.
void expandPage(const Screen& s, std::uint32_t* out) {
  // Palette entries are resolved once per page, leaving one table lookup per pixel.
  std::array<std::uint32_t, 16> rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = 0xFF000000u | egaColourRgb(s.palette()[i]);
  const std::uint8_t* in = s.pixels();
  for (std::int64_t i = 0; i < kPagePixels; ++i) out[i] = rgb[in[i] & 15];
}

void BM_Present(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.drawCircle(320, 175, 100, 12);
  std::vector<std::uint32_t> frame(kPagePixels);
  for (auto _ : state) {
    expandPage(s, frame.data());
    benchmark::DoNotOptimize(frame.data());
    // Makes the compiler treat the frame's contents as read, so the stores cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPagePixels);
}
BENCHMARK(BM_Present);

// Ten virtual minutes of a program waiting for a key; the argument is the delay in
// milliseconds between polls (0: a bare polling loop, every poll costing the poll step).
void BM_HeadlessPolling(benchmark::State& state) {
  const double delay = static_cast<double>(state.range(0)) / 1000.0;
  const double start = *parseStartTime("2025-09-01 09:00:00");
  std::int64_t polls = 0;
  for (auto _ : state) {
    // Script, backend and device are rebuilt for each run, since the script is moved into the
    // backend and its clock must start over.
    std::string error;
    auto script = parseScript("wait 600\ntype x\n", error);
    std::ostringstream messages;
    HeadlessBackend backend(start, std::move(script), "/nonexistent", messages);
    Device dev(backend);
    while (!dev.keyWaiting()) {
      ++polls;
      if (delay > 0) dev.delaySeconds(delay);
    }
    KeyCode key = dev.readKey();
    benchmark::DoNotOptimize(key);
  }
  state.SetItemsProcessed(polls);
  // polls adds up over all iterations; dividing gives the polls of one run, at 50 ms no more than
  // about 600 / 0.05 = 12,000.
  state.counters["polls"] = benchmark::Counter(static_cast<double>(polls) / state.iterations());
}
BENCHMARK(BM_HeadlessPolling)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
