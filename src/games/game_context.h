// What a game plays on: the stage, the play state, the current problem and the glyphs of the
// large digits. A test makes a fresh one on a stage of its own.
#pragma once

#include <array>

#include "figures/stage.h"
#include "games/game_state.h"
#include "games/problem_state.h"

namespace tov {

// The sixteen glyph buffers of the large digits, and which of them hold a glyph captured in the
// game being played (flags 0 to 20; only 0 to 15 are used).
struct GlyphCache {
  std::array<device::PictureBuffer, 16> glyphs;
  std::array<bool, 21> captured{};
};

struct GameContext {
  explicit GameContext(Stage& s) : stage(s), dev(s.dev) {}

  Stage& stage;
  device::Device& dev;
  GameState game;
  ProblemState problem;
  GlyphCache glyphs;

  device::Screen& screen() const { return dev.screen(); }
};

}  // namespace tov
