// Page operations run by the thousand in every animation: none may allocate. Every allocation
// of this test program is counted; only the count between two readings matters.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "device/screen.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The sanitizer build keeps AddressSanitizer's own new and delete, which check every pair, for
// the whole test program; there the count is not taken.
#if defined(__SANITIZE_ADDRESS__)
#define TOVERTAL_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVERTAL_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef TOVERTAL_COUNTS_ALLOCATIONS
#define TOVERTAL_COUNTS_ALLOCATIONS 1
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
#endif

namespace tov::device {
namespace {

TEST(PageOperations, AllocateNothing) {
  if (!TOVERTAL_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in the normal build";
  Screen s;
  s.setGraphicsMode();
  s.setWindow(-10, 20, 1320, 1260, true);
  PictureBuffer picture;
  s.capturePicture(0, 180, 130, 300, picture);  // the buffer takes its size once
  const std::string_view refs[] = {"C14 U14"};

  const long before = allocations.load();
  s.clearScreen();
  s.drawLine(-10, 20, 1320, 1260, 1, LineStyle::FilledBox);
  s.drawLine(100, 100, 900, 700, 8, LineStyle::Box);
  s.drawLine(0, 0, 1320, 1260, 15);
  s.drawLineTo(500, 20);
  s.drawCircle(600, 600, 200, 15);
  s.drawCircle(600, 600, 120, 14, -0.5, -2.5, 1.2);
  s.paintArea(600, 600, 4, 14);
  s.paintArea(5, 900, 2, 15);
  s.paintTile(1000, 1000, std::string_view("\x55\x00\x00\x00\xAA\x00\x00\x00", 8), 15);
  s.setPixel(40, 40, 3);
  s.capturePicture(0, 180, 130, 300, picture);
  s.capturePicture(-50, -50, 60, 60, picture);  // smaller, partly off the page
  s.placePicture(300, 400, picture);
  s.placePicture(1250, 1200, picture);
  s.drawString("BM65,95 C11 R261 U12 L261 D12 BE5 P3,11 TA30 R20 X0", refs);
  s.moveCursor(12, 30);
  s.printText("Wat kiest u ?");
  s.drawGlyph(25, 80, 'x', 14);
  s.scrollTextRect(true, 2, 3, 5, 20, 70);
  s.setPalette(3, 40);
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace tov::device
