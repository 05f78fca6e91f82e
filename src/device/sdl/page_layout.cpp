/*
 * Fits a centred 4:3 rectangle into the output, then picks separate whole-number enlargements for
 * the page's width and height.
 */
#include "device/sdl/page_layout.h"

#include <algorithm>

#include "device/screen.h"

namespace tov::device {

PageLayout pageLayout(int outputWidth, int outputHeight, int maxTexture) {
  PageLayout l;
  const int w = std::max(outputWidth, 1), h = std::max(outputHeight, 1);
  // Cross-multiplied in 64 bits to avoid division and overflow: 1920x1080 gives 5760 >= 4320, so
  // height limits and the width is 1440.
  if (static_cast<long long>(w) * 3 >= static_cast<long long>(h) * 4) {
    l.height = h;
    l.width = std::max(1, static_cast<int>((static_cast<long long>(h) * 4 + 1) / 3));
  } else {
    l.width = w;
    l.height = std::max(1, static_cast<int>((static_cast<long long>(w) * 3 + 2) / 4));
  }
  l.width = std::min(l.width, w);
  l.height = std::min(l.height, h);
  l.x = (w - l.width) / 2;
  l.y = (h - l.height) / 2;

  // Beyond eight times the page adds memory, not sharpness.
  constexpr int kMostScale = 8;
  auto scale = [&](int shown, int page) {
    // Rounds up to cover the shown size: 1440 over 640 gives 3.
    int k = std::clamp((shown + page - 1) / page, 1, kMostScale);
    if (maxTexture > 0) k = std::max(1, std::min(k, maxTexture / page));
    return k;
  };
  l.scaleX = scale(l.width, kScreenWidth);
  l.scaleY = scale(l.height, kScreenHeight);
  return l;
}

}  // namespace tov::device
