#include "figures/gallery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "figures/stage.h"
#include "device/device.h"
#include "device/headless/headless.h"
#include "device/snapshot.h"
#include "figures/figures.h"
#include "figures/figure_table.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 5;
constexpr int kScale = 15;
constexpr double kCellWidth = 1330.0 / kColumns;
constexpr double kCellHeight = 1240.0 / kRows;

// How far right and down a shape reaches on its design grid; the name and the skyline run past
// the usual 10 by 10.
struct DesignExtent {
  double right = 0, bottom = 0;
};

DesignExtent designExtent(std::span<const double> program) {
  DesignExtent e;
  std::size_t i = 0;
  while (i < program.size()) {
    const int code = static_cast<int>(std::lround(program[i++]));
    if (code >= 1 && code <= 3 && i + 5 <= program.size()) {
      e.right = std::max({e.right, program[i], program[i + 2]});
      e.bottom = std::max({e.bottom, program[i + 1], program[i + 3]});
      i += 5;
    } else if (code == 4 && i + 7 <= program.size()) {
      e.right = std::max(e.right, program[i] + program[i + 2]);
      e.bottom = std::max(e.bottom, program[i + 1] + program[i + 2]);
      i += 7;
    } else if (code == 5 && i + 4 <= program.size()) {
      i += 4;
    } else if (code == 66 || code == 67 || code == 99) {
      break;
    }
  }
  return e;
}

// One copy with its design point (0, 0) at (x, y) of the standard window.
void drawAt(Stage& stage, int figure, int sx, int sy, double x, double y, int colour, int fill) {
  drawFigures(stage, 1, 1, colour, fill, figure, sx, sy, static_cast<int>(x) - 10 * sx,
              static_cast<int>(y) - 100, 1, 0, -1, 1);
}

// The text cell at a point of the standard window.
void labelAt(Stage& stage, double x, double y, const std::string& text, int colour) {
  auto& s = stage.screen();
  const int row = std::clamp(s.toPixelY(y) / device::kCellHeight + 1, 1, device::kTextRows);
  const int column = std::clamp(s.toPixelX(x) / device::kCellWidth + 1, 1, device::kTextColumns);
  s.setColor(colour);
  textAt(stage.screen(), row, column, text);
  s.setColor(15);
}

void freshPage(Stage& stage) {
  resetScreen(stage.screen(), 15, 0);
  setStandardWindow(stage.screen());
}

// NAME.png and its text dump NAME.txt.
bool writeSheet(Stage& stage, const std::filesystem::path& dir, const std::string& name,
                std::ostream& err) {
  std::string error;
  if (device::writeSnapshot(stage.screen(), dir, name, &error)) return true;
  err << error << "\n";
  return false;
}

// Each figure twice: in colour 15 filled 4 on grey, and in colour 12 filled 9 on black, so that
// both attributes and a fill that runs out show.
void drawFigureCell(Stage& stage, int figure, int place) {
  const double left = -10 + kCellWidth * (place % kColumns);
  const double top = 20 + kCellHeight * (place / kColumns);
  const double y = top + 45;
  const double greyX = left + 75;
  const double blackX = greyX + 10 * kScale + 40;
  filledBox(stage.screen(), greyX - 15, y - 15, greyX + 10 * kScale + 15, y + 10 * kScale + 15, 7);
  labelAt(stage, left + 5, y + 55, std::to_string(figure), 14);
  drawAt(stage, figure, kScale, kScale, greyX, y, 15, 4);
  drawAt(stage, figure, kScale, kScale, blackX, y, 12, 9);
}

void drawWideFigures(Stage& stage, const std::vector<int>& figures) {
  double y = 40;
  for (int figure : figures) {
    const DesignExtent e = designExtent(figureProgram(figure));
    // Two copies side by side, each at most 600 units wide and 400 high.
    const int scale = std::max(1, static_cast<int>(std::min(580 / e.right, 400 / e.bottom)));
    const double height = e.bottom * scale;
    filledBox(stage.screen(), 30, y - 10, 50 + e.right * scale, y + height + 10, 7);
    drawAt(stage, figure, scale, scale, 40, y, 15, 4);
    drawAt(stage, figure, scale, scale, 700, y, 12, 9);
    labelAt(stage, 40, y + height + 30,
            std::to_string(figure) + " (scale " + std::to_string(scale) + ")", 14);
    y += height + 90;
  }
}

// A glyph as the sum lines draw it: the cell (x + 12 size, y)-(x + 17 size, y + 5 size) of the
// pixel window cleared, the glyph's design point (0, 0) at (x + 10 size, y).
void drawGlyph(Stage& stage, int glyph, int size, int x, int y, int colour, int shade,
               int background) {
  auto& s = stage.screen();
  s.setWindow(0, 0, 640, 350, true);
  filledBox(stage.screen(), x + 12 * size, y, x + 17 * size, y + 5 * size, background);
  drawFigures(stage, 1, 1, shade, colour, 800 + glyph, size, size, x, y - 100, 1, 0, -1, 1);
  setStandardWindow(stage.screen());
}

// A number as the sum lines place it: one digit moves right by 3 size, three left by 3 size.
void drawValue(Stage& stage, int value, int size, int x, int y, int colour, int shade,
               int background) {
  if (value < 10) x += 3 * size;
  if (value > 99) x -= 3 * size;
  const std::string digits = std::to_string(value);
  for (char d : digits) {
    drawGlyph(stage, d - '0', size, x, y, colour, shade, background);
    x += 6 * size;
  }
}

void drawDigitSheet(Stage& stage) {
  struct Line {
    int y, colour, shade, background;
    const char* what;
  };
  const Line lines[] = {
      {18, 11, 8, 0, "kleur 11, schaduw 8, grond 0"},
      {88, 14, 3, 0, "kleur 14, schaduw 3, grond 0"},
      {158, 10, 8, 7, "kleur 10, schaduw 8, grond 7"},
      {228, 12, 4, 7, "kleur 12, schaduw 4, grond 7"},
  };
  auto& s = stage.screen();
  for (const Line& line : lines) {
    s.setWindow(0, 0, 640, 350, true);
    filledBox(stage.screen(), 0, line.y - 4, 639, line.y + 29, line.background);
    setStandardWindow(stage.screen());
    for (int glyph = 0; glyph <= 15; ++glyph)
      drawGlyph(stage, glyph, 5, 38 * glyph - 58, line.y, line.colour, line.shade, line.background);
  }
  // Numbers under the columns, and which colours each line has.
  for (int glyph = 0; glyph <= 15; ++glyph) {
    s.setColor(14);
    textAt(stage.screen(), 1, 1 + (38 * glyph + 2) / device::kCellWidth, std::to_string(800 + glyph));
  }
  for (const Line& line : lines) {
    s.setColor(7);
    // The text row just under the band.
    textAt(stage.screen(), (line.y + 30 + device::kCellHeight - 1) / device::kCellHeight + 1, 2, line.what);
  }
  // A sum line as the adding games show it, with the answer typed.
  drawValue(stage, 12, 5, 100, 300, 11, 8, 0);
  drawGlyph(stage, 10, 5, 160 + 15, 300, 11, 8, 0);
  drawValue(stage, 7, 5, 220, 300, 11, 8, 0);
  drawGlyph(stage, 12, 5, 280 + 15, 300, 11, 8, 0);
  drawValue(stage, 19, 5, 340, 300, 11, 8, 0);
  s.setColor(15);
}

}  // namespace

int writeFigureGallery(const std::filesystem::path& dir, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  device::QuietDevice quiet(err);
  Stage stage(quiet.device);
  stage.screen().setGraphicsMode();

  std::vector<int> plain, wide;
  for (const FigureShape& f : figureTable())
    (designExtent(f.program).right > 10.5 ? wide : plain).push_back(f.number);

  const int perSheet = kColumns * kRows;
  int sheet = 0;
  for (std::size_t i = 0; i < plain.size(); i += perSheet) {
    freshPage(stage);
    for (std::size_t k = i; k < std::min(plain.size(), i + perSheet); ++k)
      drawFigureCell(stage, plain[k], static_cast<int>(k - i));
    if (!writeSheet(stage, dir, "figures-" + std::to_string(++sheet), err)) return 1;
  }
  if (!wide.empty()) {
    freshPage(stage);
    drawWideFigures(stage, wide);
    if (!writeSheet(stage, dir, "figures-" + std::to_string(++sheet), err)) return 1;
  }
  freshPage(stage);
  drawDigitSheet(stage);
  if (!writeSheet(stage, dir, "digits", err)) return 1;
  return 0;
}

}  // namespace tov
