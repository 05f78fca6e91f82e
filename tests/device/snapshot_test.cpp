/*
 * Draws on a Screen and reads the result back in two ways: as 25 lines of characters, and as PNG
 * files decoded again with libpng. The text cases print first, then draw, scroll or place
 * pictures, and check which 8x14 pixel cells still hold their character. Cursor rows and columns
 * count from 1, while dump lines and offsets count from 0. The PNG cases write a temporary file,
 * load it through readPng, delete it and compare what was loaded with the screen or the source
 * bytes.
 */
#include "device/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "text/text.h"

using namespace tov::device;
namespace text = tov::text;
namespace fs = std::filesystem;

namespace {

TEST(TextDump, PrintedTextReadsBack) {
  Screen s;
  s.setGraphicsMode();
  s.drawLine(0, 0, 639, 349, 7, LineStyle::FilledBox);  // text over a grey face
  s.setColor(14);
  s.moveCursor(5, 10);
  s.printText("Tovertal 12+3=15");
  s.setColor(4);
  s.moveCursor(25, 71);
  s.printText(text::utf8ToCp437("\u00e9\u00e4\u25ba\u2588 ok_9"));
  const auto dump = textDump(s);
  ASSERT_EQ(dump.size(), 25u);
  EXPECT_EQ(dump[4].substr(9, 16), "Tovertal 12+3=15");
  // Every printed character, the full block and the blank among them.
  EXPECT_EQ(textDumpCp437(s)[24].substr(70, 9), "\x82\x84\x10\xdb ok_9");
  // textDump gives UTF-8, in which the first four signs take two or three bytes, so the text is
  // searched for instead of cut out by column.
  EXPECT_NE(dump[24].find("\u00e9\u00e4\u25ba\u2588 ok_9"), std::string::npos);
}

// Drawing over a cell takes its character away; drawing beside it does not.
TEST(TextDump, DrawingOverACellClearsIt) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> draw;
    const char* row5;
  };
  // "ABCDEFGH" stands in columns 11-18 of row 5: pixels x 80-143, y 56-69.
  PictureBuffer picture;
  // Placed at (127, 67), nine columns cover x 127-135: the last pixel column of F (120-127) and
  // the whole of G (128-135). One shared pixel column is enough to clear F.
  picture.width = 9;
  picture.height = 3;
  picture.pixels.assign(27, 2);
  const Case cases[] = {
      {"a filled box", [](Screen& s) { s.drawLine(88, 60, 95, 61, 3, LineStyle::FilledBox); },
       "A CDEFGH"},
      {"a box outline over two cells",
       [](Screen& s) { s.drawLine(96, 40, 111, 80, 3, LineStyle::Box); }, "AB  EFGH"},
      {"a line through one cell", [](Screen& s) { s.drawLine(120, 50, 122, 60, 3); },
       "ABCDE GH"},
      {"a line above the text", [](Screen& s) { s.drawLine(0, 55, 639, 55, 3); }, "ABCDEFGH"},
      {"a point", [](Screen& s) { s.setPixel(143, 69, 5); }, "ABCDEFG "},
      {"a circle around it",
       [](Screen& s) { s.drawCircle(112, 62, 200, 3); }, "ABCDEFGH"},
      {"a small circle", [](Screen& s) { s.drawCircle(108, 62, 2, 3, {}, {}, 1.0); },
       "ABC EFGH"},
      {"a placed picture", [&](Screen& s) { s.placePicture(127, 67, picture); }, "ABCDE  H"},
      {"a fill over the text",
       [](Screen& s) {
         // The outline runs outside the text cells, through x 76 and 147 and y 52 and 73, so it is
         // the fill that clears the eight characters.
         s.drawLine(76, 52, 147, 73, 9, LineStyle::Box);
         s.paintArea(78, 54, 6, 9);
       },
       "        "},
      {"a fill beside the text",
       [](Screen& s) {
         // The box ends at x 50 and holds the fill in, well left of the text at x 80.
         s.drawLine(0, 0, 50, 50, 9, LineStyle::Box);
         s.paintArea(10, 10, 6, 9);
       },
       "ABCDEFGH"},
      {"a draw string", [](Screen& s) { s.drawString("BM130,62 R4"); }, "ABCDEF H"},
      {"a new palette", [](Screen& s) { s.setPalette(15, 4); }, "ABCDEFGH"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.setGraphicsMode();
    s.moveCursor(5, 11);
    s.printText("ABCDEFGH");
    c.draw(s);
    EXPECT_EQ(textDump(s)[4].substr(10, 8), c.row5) << c.what;
  }
}

// A picture put back gives back the text it covered: where it was taken or moved by whole cells;
// moved by part of a cell, or onto a cell it covers only in part that has changed, it does not.
TEST(TextDump, APlacedPictureGivesBackTheTextItCarries) {
  struct Case {
    const char* what;
    int x1, x2;       // the picture taken: pixels x1-x2 of rows 56-69, under "ABCDEFGH"
    int coverX1, coverX2;  // then a box drawn over these pixels of those rows
    int placeX, placeY;
    const char* row5;
    const char* row7;  // columns 13-20 of row 7
  };
  // Moving from (80, 56) to (96, 84) is two columns right and two rows down, so the text lands at
  // column 13 of row 7. Pixels 84-139 take in half of A (80-87) and half of H (136-143): those two
  // come back when their outer halves are untouched, but not when the box has painted them over.
  const Case cases[] = {
      {"put back where taken", 80, 143, 80, 143, 80, 56, "ABCDEFGH", "        "},
      {"moved by whole cells", 80, 143, 80, 143, 96, 84, "        ", "ABCDEFGH"},
      {"moved by one pixel", 80, 143, 80, 143, 81, 56, "        ", "        "},
      {"cells at its edges unchanged beside it", 84, 139, 84, 139, 84, 56, "ABCDEFGH",
       "        "},
      {"cells at its edges changed beside it", 84, 139, 80, 143, 84, 56, " BCDEFG ", "        "},
  };
  for (const Case& c : cases) {
    Screen s;
    s.setGraphicsMode();
    s.moveCursor(5, 11);
    s.printText("ABCDEFGH");
    PictureBuffer picture;
    // The picture must be taken before the box covers the text, or there would be no characters
    // for it to carry.
    s.capturePicture(c.x1, 56, c.x2, 69, picture);
    s.drawLine(c.coverX1, 56, c.coverX2, 69, 3, LineStyle::FilledBox);
    s.placePicture(c.placeX, c.placeY, picture);
    const auto dump = textDump(s);
    EXPECT_EQ(dump[4].substr(10, 8), c.row5) << c.what;
    EXPECT_EQ(dump[6].substr(12, 8), c.row7) << c.what;
  }
}

TEST(TextDump, PanelEdgesAroundTextNeverReadAsText) {
  Screen s;
  s.setGraphicsMode();
  // The panel's edges cut through cells: x 20 lies inside column 3 (16-23), x 298 inside column 38
  // (296-303), and y 120 inside row 9 (112-125). Such partly filled cells must come out as blanks.
  s.drawLine(20, 20, 300, 120, 7, LineStyle::FilledBox);
  s.drawLine(20, 120, 300, 121, 8, LineStyle::FilledBox);  // the shadow edge
  s.drawLine(298, 20, 300, 121, 15, LineStyle::FilledBox);
  s.setColor(4);
  s.moveCursor(4, 5);
  s.printText("Wat kiest u ?");
  const auto dump = textDump(s);
  EXPECT_EQ(dump[3], "    Wat kiest u ?" + std::string(63, ' '));
  for (int row : {1, 2, 3, 5, 8, 9, 10})
    EXPECT_EQ(dump[row - 1], std::string(80, ' ')) << "row " << row;
}

TEST(TextDump, ScrollsMoveTheCharactersWithTheirCells) {
  Screen s;
  s.setGraphicsMode();
  for (int row = 1; row <= 25; ++row) {
    s.moveCursor(row, 1);
    s.printText("r" + std::to_string(row));
  }
  s.moveCursor(25, 1);
  s.printText("laatste", true);  // the page scrolls up by one row
  auto dump = textDump(s);
  EXPECT_EQ(dump[0].substr(0, 3), "r2 ");
  EXPECT_EQ(dump[23].substr(0, 7), "laatste");
  EXPECT_EQ(dump[24], std::string(80, ' '));
  // Rows 3-6 (counted from 0), columns 0-1 scrolled down by two: the freed rows hold nothing.
  s.scrollTextRect(false, 2, 3, 0, 6, 1);
  dump = textDump(s);
  EXPECT_EQ(dump[3].substr(0, 3), "   ");
  EXPECT_EQ(dump[4].substr(0, 3), "   ");
  EXPECT_EQ(dump[5].substr(0, 3), "r5 ");
  EXPECT_EQ(dump[6].substr(0, 3), "r6 ");
  EXPECT_EQ(dump[7].substr(0, 3), "r9 ");
  s.scrollTextRect(true, 9, 0, 0, 24, 79);
  dump = textDump(s);
  EXPECT_EQ(dump[0].substr(0, 3), "r11");
  EXPECT_EQ(dump[15], std::string(80, ' '));
}

TEST(TextDump, BlankPageIsAllBlanks) {
  Screen s;
  s.setGraphicsMode();
  for (const std::string& line : textDump(s)) EXPECT_EQ(line, std::string(80, ' '));
  s.moveCursor(3, 3);
  s.printText("x");
  s.clearScreen();
  for (const std::string& line : textDump(s)) EXPECT_EQ(line, std::string(80, ' '));
}

// A decoded PNG. A width of 0 and empty rows mean that the file could not be read; the palette
// also stays empty when the file has none.
struct PngImage {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  std::vector<png_color> palette;
  std::vector<std::vector<std::uint8_t>> rows;
};

// Leaves fp open for the caller. After a failure img may be partly filled, so the caller must
// discard it.
bool readPngFrom(FILE* fp, PngImage& img) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back here, where its
  // structures are freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, fp);
  png_read_info(png, info);
  png_get_IHDR(png, info, &img.width, &img.height, &img.bitDepth, &img.colourType, nullptr,
               nullptr, nullptr);
  png_colorp colours = nullptr;
  int count = 0;
  // The colours belong to libpng and go with its structures, so they are copied out.
  if (png_get_PLTE(png, info, &colours, &count)) img.palette.assign(colours, colours + count);
  // Spreads packed pixels to one byte each, so that rows[y][x] is one pixel: 640 pixels of 4 bits
  // would otherwise fill just 320 bytes. It must come before the update below, which makes
  // png_get_rowbytes give the unpacked length.
  if (img.bitDepth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  img.rows.assign(img.height, std::vector<std::uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : img.rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

PngImage readPng(const fs::path& file) {
  PngImage img;
  FILE* fp = std::fopen(file.c_str(), "rb");
  if (!fp) return img;
  if (!readPngFrom(fp, img)) img = PngImage{};
  std::fclose(fp);
  return img;
}

TEST(Png, IndexedPageWithTheCurrentPalette) {
  Screen s;
  s.setGraphicsMode();
  s.setPalette(1, 24);
  s.setPalette(12, 36);
  s.drawLine(10, 10, 100, 50, 1, LineStyle::FilledBox);
  // Marks at the bottom right and, with the next line, the bottom left corner would expose flipped
  // or shifted rows.
  s.drawLine(639, 349, 600, 300, 12, LineStyle::FilledBox);
  s.plot(0, 349, 15);
  // The process number in the name keeps test processes running side by side from sharing a file.
  const fs::path file =
      fs::temp_directory_path() / ("tov_png_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(writePng(s, file));
  const PngImage img = readPng(file);
  fs::remove(file);

  EXPECT_EQ(img.width, 640u);
  EXPECT_EQ(img.height, 350u);
  EXPECT_EQ(img.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(img.palette.size(), 16u);
  // The file's palette must hold the colours as set, so entry 12 is the RGB of colour 36, while
  // the pixels compared below keep the attribute 12.
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = egaColourRgb(s.palette()[i]);
    EXPECT_EQ(img.palette[i].red, rgb >> 16 & 0xFF) << i;
    EXPECT_EQ(img.palette[i].green, rgb >> 8 & 0xFF) << i;
    EXPECT_EQ(img.palette[i].blue, rgb & 0xFF) << i;
  }
  ASSERT_EQ(img.rows.size(), 350u);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(img.rows[y][x], s.attributeAt(x, y)) << x << "," << y;
}

TEST(Png, UnwritablePlaceIsReported) {
  Screen s;
  EXPECT_FALSE(writePng(s, "/nonexistent-dir/x.png"));
  // Four bytes match a 1x1 picture, so the size check cannot be the cause of this refusal.
  EXPECT_FALSE(writeRgbaPng("/nonexistent-dir/x.png", 1, 1, {0, 0, 0, 0}));
}

TEST(Png, RgbaPictureKeepsItsTransparency) {
  const int w = 3, h = 2;
  // Three pixels of four bytes make 12 bytes a row. The third pixel has alpha 0 but blue 255,
  // which must survive as well. The 24 bytes do not fit the 2x2 picture tried at the end, which
  // needs 16.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                          1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11, 12};
  const fs::path file =
      fs::temp_directory_path() / ("tov_rgba_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(writeRgbaPng(file, w, h, rgba));
  const PngImage img = readPng(file);
  fs::remove(file);
  EXPECT_EQ(img.width, 3u);
  EXPECT_EQ(img.height, 2u);
  EXPECT_EQ(img.colourType, PNG_COLOR_TYPE_RGBA);
  ASSERT_EQ(img.rows.size(), 2u);
  for (int y = 0; y < h; ++y)
    EXPECT_EQ(img.rows[y],
              std::vector<std::uint8_t>(rgba.begin() + 12 * y, rgba.begin() + 12 * (y + 1)));
  // A picture whose pixels do not match its size is refused.
  EXPECT_FALSE(writeRgbaPng(file, 2, 2, rgba));
}

}  // namespace
