// The program's shared state in one object: the device, the start-menu code, the password, the
// speed values, the picture buffers and the play state. A test makes a fresh one.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/counters.h"
#include "device/device.h"
#include "games/problem_state.h"
#include "play/game_state.h"

namespace tov {

struct Settings {
  std::filesystem::path dataDir = ".";
  std::string defaultTeacherPassword = "4385QM";
  // "printer=" of tovertal.conf: where print jobs go (see device/printer.h); empty for the default.
  std::string printer;
  // "school=": the second line of a report's title block, code page 437, at most 25 characters.
  std::string schoolName;
};

struct Context {
  explicit Context(device::Device& d) : dev(d) {}

  device::Device& dev;
  device::Screen& screen() { return dev.screen(); }

  Settings settings;
  std::string startChoice;
  std::string teacherPassword;
  std::int32_t calibrationCount = 0;
  std::int32_t animationSpeed = 0;
  // Set when the teacher's part is entered, kept up to date by the data file operations.
  DataCounters dataCounters;
  // The colour moveFigure leaves behind where a figure was.
  int eraseColour = 0;
  // General picture buffers 1 to 3 (index 0 unused) and the sixteen glyph buffers.
  std::array<device::PictureBuffer, 4> pictures;
  std::array<device::PictureBuffer, 16> glyphs;
  // Which glyph buffers hold a captured glyph in the game being played.
  std::array<bool, 21> glyphCaptured{};
  GameState game;
  ProblemState problem;
};

}  // namespace tov
