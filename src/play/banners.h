// Headed screens: the banners around a game, and the frame and text rows that the teacher's
// screens and the password question build theirs from.
#pragma once

#include <span>
#include <string_view>

#include "figures/stage.h"
#include "games/game_context.h"

namespace tov {

// One line of a headed screen: text at a row and column in a foreground.
struct BannerRow {
  int row = 0;
  int column = 0;
  int colour = 15;
  std::string_view text;
};

// The frame of every headed screen: a fresh screen with the standard palette and the backdrop
// (after a game), or else the inner area cleared; then a row of five equal figures across the
// top. Leaves the cursor at row 9, column 19, in foreground 14.
void drawBannerFrame(Stage& stage, bool freshScreen);
// A headed screen of fixed texts: the frame, the header at row 9 column 19 in foreground 14
// (none when empty), the rows, then pressAnyKey when asked. Leaves foreground 15.
void showTextBanner(Stage& stage, int mode, std::string_view header,
                    std::span<const BannerRow> rows, bool pressKey);

// The banners of a game: 9 announces it, 10 closes it (the score, the level and the group's
// records of the point games, which it updates), 11 follows a stop with S. 10 and 11 wait for
// a key.
void showBanner(GameContext& ctx, int mode);

}  // namespace tov
