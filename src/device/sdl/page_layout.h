// Where the 640x350 page goes in a window of any size: the largest 4:3 rectangle, centred, and
// the integer multiples the page is first enlarged by (nearest pixel) before it is smoothed into
// that rectangle. Enlarging to at least the shown size keeps the pixels sharp; smoothing only the
// last step keeps them even.
#pragma once

namespace tov::device {

struct PageLayout {
  int x = 0, y = 0, width = 0, height = 0;  // the shown rectangle in output pixels
  int scaleX = 1, scaleY = 1;               // integer enlargement of the page
};

// maxTexture: the largest texture side the renderer takes (0: no limit).
PageLayout pageLayout(int outputWidth, int outputHeight, int maxTexture);

}  // namespace tov::device
