// The program's shared state in one object, made of the parts that belong to each layer: the
// device, the stage that pictures are drawn and moved on, the play state of the games, the data
// files, and the driver's own choice and password. A test makes a fresh one.
#pragma once

#include <string>

#include "app/settings.h"
#include "app/teacher_password.h"
#include "data/data_store.h"
#include "device/device.h"
#include "figures/stage.h"
#include "games/game_context.h"

namespace tov {

struct Context {
  explicit Context(device::Device& d) : dev(d), stage(d), play(stage) {}

  device::Device& dev;
  Stage stage;
  GameContext play;
  DataStore data;
  Settings settings;
  // The start menu's choice: "A" free play, "B" the teacher's part, "S" stop, "5" the menu again.
  std::string startChoice;
  TeacherPassword teacherPassword;

  device::Screen& screen() { return dev.screen(); }
};

}  // namespace tov
