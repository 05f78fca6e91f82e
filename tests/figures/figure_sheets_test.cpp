#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "figures/figures.h"
#include "figures/gallery.h"
#include "games/playfield.h"
#include "support/harness.h"

namespace tov {
namespace {

// The sum lines draw a glyph with the shade as the figure's colour and the glyph's colour as
// its fill: the face must come out in the glyph's colour, the shade only round its edges.
TEST(LargeGlyphs, FaceInTheGlyphColourShadeOnTheEdges) {
  testing::Harness h;
  auto& s = h.ctx->screen();
  for (int size : {5, 8}) {
    for (int glyph = 0; glyph <= 15; ++glyph) {
      s.clearScreen();
      s.setWindow(0, 0, 640, 350, true);
      const int x = 100, y = 100, colour = 11, shade = 8;
      drawFigures(h.ctx->stage, 1, 1, shade, colour, 800 + glyph, size, size, x, y - 100, 1, 0, -1, 1);
      int face = 0, edge = 0;
      for (int py = y; py <= y + 5 * size; ++py)
        for (int px = x + 12 * size; px <= x + 17 * size; ++px) {
          face += s.attributeAt(px, py) == colour;
          edge += s.attributeAt(px, py) == shade;
        }
      EXPECT_GT(edge, 0) << "glyph " << glyph << " size " << size;
      EXPECT_GT(3 * face, edge) << "glyph " << glyph << " size " << size;
    }
  }
}

TEST(ReviewSheets, WriteEveryFigureAndEveryPlayfield) {
  const auto dir = testing::freshDirectory("sheets");
  std::ostringstream err;
  ASSERT_EQ(writeFigureGallery(dir / "figures", err), 0) << err.str();
  ASSERT_EQ(writePlayfieldSheets(dir / "playfields", err), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "figures" / "figures-1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "figures" / "digits.png"));
  // Each sheet has its text dump beside it.
  std::ifstream digits(dir / "figures" / "digits.txt");
  std::stringstream text;
  text << digits.rdbuf();
  EXPECT_NE(text.str().find("kleur 11, schaduw 8, grond 0"), std::string::npos) << text.str();
  for (int game = 1; game <= 25; ++game) {
    char name[32];
    std::snprintf(name, sizeof name, "playfield-%02d.png", game);
    EXPECT_TRUE(std::filesystem::exists(dir / "playfields" / name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "playfields" / "playfield-05-level-8.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "playfields" / "playfield-14-level-8.png"));
}

TEST(ReviewSheets, ADirectoryThatCannotBeMadeIsReported) {
  const auto dir = testing::freshDirectory("sheets-blocked");
  // A file stands where the directory should go.
  std::ofstream(dir / "taken") << "x";
  std::ostringstream galleryErr, playfieldErr;
  EXPECT_EQ(writeFigureGallery(dir / "taken", galleryErr), 1);
  EXPECT_NE(galleryErr.str().find("taken"), std::string::npos);
  EXPECT_EQ(writePlayfieldSheets(dir / "taken", playfieldErr), 1);
  EXPECT_NE(playfieldErr.str().find("taken"), std::string::npos);
}

}  // namespace
}  // namespace tov
