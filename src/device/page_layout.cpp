/*
 * Sizes and centres the page rectangle in integer arithmetic, counting an output side below 1 as
 * 1.
 */
#include "device/page_layout.h"

#include <algorithm>

namespace tov::device {

PagePlacement pageLayout(int outputWidth, int outputHeight) {
  PagePlacement l;
  const int w = std::max(outputWidth, 1), h = std::max(outputHeight, 1);
  if (static_cast<long long>(w) * 3 >= static_cast<long long>(h) * 4) {
    l.height = h;
    // Rounded to the nearest pixel: h = 350 gives 1401 / 3 = 467.
    l.width = std::max(1, static_cast<int>((static_cast<long long>(h) * 4 + 1) / 3));
  } else {
    l.width = w;
    l.height = std::max(1, static_cast<int>((static_cast<long long>(w) * 3 + 2) / 4));
  }
  l.width = std::min(l.width, w);
  l.height = std::min(l.height, h);
  l.x = (w - l.width) / 2;
  l.y = (h - l.height) / 2;
  return l;
}

}  // namespace tov::device
