#include "figures/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <system_error>

#include "device/headless/headless.h"
#include "device/snapshot.h"
#include "figures/figures.h"
#include "figures/stage.h"

namespace tov {

namespace {

// The page's pixels are this much taller than wide on the 4:3 screen they were made for.
constexpr double kPixelAspect = (3.0 / 350.0) / (4.0 / 640.0);
// The face at this scale nearly fills the page, so that the reduction has detail to average.
constexpr int kScale = 120;
// The page's one-pixel dark lines grow to this half width (page pixels across) so that they
// still show once the face is reduced.
constexpr double kLineHalfWidth = 2.0;
constexpr int kLineColour = 8;

// A seed under which command 66 opens both eyes and looks straight ahead: it draws the gaze
// across, the gaze up or down (the middle of three), then the blink chance of each eye.
std::uint64_t straightGazeSeed() {
  for (std::uint64_t seed = 1;; ++seed) {
    std::ostringstream none;
    device::QuietDevice quiet(none, 0, seed);
    auto draw = [&](int count) {
      return static_cast<int>(std::floor(quiet.device.random() * count));
    };
    if (draw(3) == 1 && draw(3) == 1 && draw(9) != 0 && draw(9) != 0) return seed;
  }
}

struct Page {
  std::vector<std::uint8_t> pixels;  // attributes, 0 for the ground
  std::array<std::uint32_t, 16> rgb{};
  int left = 0, top = 0, right = 0, bottom = 0;  // the face's pixel box, inclusive
};

void thickenLines(std::vector<std::uint8_t>& pixels) {
  const std::vector<std::uint8_t> thin = pixels;
  const int rx = static_cast<int>(kLineHalfWidth);
  const int ry = static_cast<int>(std::ceil(kLineHalfWidth / kPixelAspect));
  const int w = device::kScreenWidth, h = device::kScreenHeight;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (thin[y * w + x] != kLineColour) continue;
      for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
          const double ex = dx / kLineHalfWidth, ey = dy * kPixelAspect / kLineHalfWidth;
          if (ex * ex + ey * ey > 1 || x + dx < 0 || x + dx >= w || y + dy < 0 || y + dy >= h)
            continue;
          pixels[(y + dy) * w + x + dx] = kLineColour;
        }
    }
}

Page drawFace() {
  std::ostringstream none;
  device::QuietDevice quiet(none, 0, straightGazeSeed());
  Stage stage(quiet.device);
  auto& s = stage.screen();
  s.setGraphicsMode();
  s.setWindow(-10, 20, 1320, 1260, true);
  // The face's middle, design point (4.5, 3.7), at the middle of the standard window; the colours
  // are the choice menu's.
  const int x0 = 655 - static_cast<int>(4.5 * kScale) - 10 * kScale;
  const int y0 = 640 - static_cast<int>(3.7 * kScale) - 100;
  drawFigures(stage, 1, 1, 7, 7, 27, kScale, kScale, x0, y0, 1, 0, -1, 1);
  Page page;
  page.pixels.assign(s.pixels(), s.pixels() + device::kScreenWidth * device::kScreenHeight);
  thickenLines(page.pixels);
  for (int i = 0; i < 16; ++i) page.rgb[i] = device::egaColourRgb(s.palette()[i]);
  page.left = device::kScreenWidth;
  page.top = device::kScreenHeight;
  for (int y = 0; y < device::kScreenHeight; ++y)
    for (int x = 0; x < device::kScreenWidth; ++x)
      if (page.pixels[y * device::kScreenWidth + x] != 0) {
        page.left = std::min(page.left, x);
        page.right = std::max(page.right, x);
        page.top = std::min(page.top, y);
        page.bottom = std::max(page.bottom, y);
      }
  return page;
}

}  // namespace

IconImage drawIcon(int size) {
  IconImage icon;
  icon.size = std::max(size, 1);
  icon.rgba.assign(4u * icon.size * icon.size, 0);
  const Page page = drawFace();
  if (page.right < page.left) return icon;
  // The face fills the square but for a small margin, centred, with the page's pixels in their
  // true proportion.
  const double margin = std::floor(icon.size / 32.0);
  const double w = page.right - page.left + 1, h = (page.bottom - page.top + 1) * kPixelAspect;
  const double perPixel = std::max(w, h) / (icon.size - 2 * margin);  // page widths per icon pixel
  const double originX = page.left - (icon.size * perPixel - w) / 2;
  const double originY = page.top - (icon.size * perPixel - h) / 2 / kPixelAspect;
  // Each icon pixel averages the page area it covers, weighted by how much of each page pixel
  // falls inside it; the ground counts as transparent.
  for (int j = 0; j < icon.size; ++j)
    for (int i = 0; i < icon.size; ++i) {
      const double x1 = originX + i * perPixel, x2 = x1 + perPixel;
      const double y1 = originY + j * perPixel / kPixelAspect, y2 = y1 + perPixel / kPixelAspect;
      double area = 0, alpha = 0, red = 0, green = 0, blue = 0;
      for (int py = static_cast<int>(std::floor(y1)); py < y2; ++py)
        for (int px = static_cast<int>(std::floor(x1)); px < x2; ++px) {
          const double cover = (std::min<double>(px + 1, x2) - std::max<double>(px, x1)) *
                               (std::min<double>(py + 1, y2) - std::max<double>(py, y1));
          if (cover <= 0) continue;
          area += cover;
          if (px < 0 || py < 0 || px >= device::kScreenWidth || py >= device::kScreenHeight)
            continue;
          const int a = page.pixels[py * device::kScreenWidth + px];
          if (a == 0) continue;
          const std::uint32_t rgb = page.rgb[a];
          alpha += cover;
          red += cover * (rgb >> 16 & 0xFF);
          green += cover * (rgb >> 8 & 0xFF);
          blue += cover * (rgb & 0xFF);
        }
      if (alpha <= 0) continue;
      std::uint8_t* out = &icon.rgba[4u * (j * icon.size + i)];
      out[0] = static_cast<std::uint8_t>(std::lround(red / alpha));
      out[1] = static_cast<std::uint8_t>(std::lround(green / alpha));
      out[2] = static_cast<std::uint8_t>(std::lround(blue / alpha));
      out[3] = static_cast<std::uint8_t>(std::lround(255 * alpha / area));
    }
  return icon;
}

int writeIcons(const std::filesystem::path& dir, std::span<const int> sizes, std::ostream& err) {
  for (int size : sizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const auto apps = dir / "hicolor" / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(apps, ec);
    const IconImage icon = drawIcon(size);
    std::string error;
    if (!device::writeRgbaPng(apps / "tovertal.png", icon.size, icon.size, icon.rgba, &error)) {
      err << error << "\n";
      return 1;
    }
    // Pictures are written for their owner only; an icon is for every user of the computer.
    using std::filesystem::perms;
    std::filesystem::permissions(apps / "tovertal.png", perms::owner_read | perms::owner_write |
                                                            perms::group_read | perms::others_read, ec);
  }
  return 0;
}

}  // namespace tov
