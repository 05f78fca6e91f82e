// The page brought to the size it is shown at in the window, in one pass on the processor: as if
// it were first enlarged by whole multiples (every page pixel a block of whole output pixels, so
// edges stay sharp) and that then smoothed to the shown size, which blends two neighbours only
// where a block edge falls inside an output pixel. Only the output rows of changed page rows are
// made again, so a small moving figure costs little.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tov::device {

class PageScaler {
 public:
  // The size of the output image; every buffer is made here, none while scaling.
  void configure(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // The output rows (first, last) that show page rows firstRow to lastRow; first > last when
  // none does.
  std::pair<int, int> outputRows(int firstRow, int lastRow) const;

  // Writes output rows first to last into out (row first at out, pitch bytes apart) as 32-bit
  // pixels, colours[a] being the 0xAARRGGBB of attribute a.
  void scaleRows(const std::uint8_t* page, const std::array<std::uint32_t, 16>& colours, int first,
                 int last, std::uint8_t* out, int pitch);

 private:
  // Output pixel o takes page pixel index, blended with index + 1 by weight / 256.
  struct Tap {
    std::uint16_t index;
    std::uint16_t weight;
  };
  static std::vector<Tap> taps(int output, int page);
  const std::uint32_t* line(const std::uint8_t* page, const std::array<std::uint32_t, 16>& colours,
                            int row);

  int width_ = 0, height_ = 0;
  std::vector<Tap> columns_, rows_;
  // Two page rows already brought to the output width: a blended row needs both neighbours.
  std::vector<std::uint32_t> lines_[2];
  int lineRow_[2] = {-1, -1};
  int nextLine_ = 0;
  std::vector<std::uint32_t> pageLine_;
};

}  // namespace tov::device
