// Where the 640x350 page goes in a window of any size: the largest 4:3 rectangle, centred.
#pragma once

namespace tov::device {

struct PagePlacement {
  int x = 0, y = 0, width = 0, height = 0;  // the shown rectangle in output pixels
};

PagePlacement pageLayout(int outputWidth, int outputHeight);

}  // namespace tov::device
