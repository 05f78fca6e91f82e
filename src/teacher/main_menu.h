// The teacher's part: the main menu with its four sub-menus, entered after the right password.
#pragma once

#include <string_view>

#include "data/data_store.h"
#include "games/game_context.h"
#include "reports/reports.h"

namespace tov {

// What the driver does when the teacher's part ends.
enum class TeacherExit {
  startMenu,
  // The computer's date cannot be trusted: the closing screen, and the program ends.
  endProgram,
};

// Checks the date, makes the data files ready and runs the main menu until the teacher stops
// with S (or a group at work ends the teacher's part). The chosen menu letters go to
// play.game.lastKey. reports: what the printed reports need (the school's name).
TeacherExit teacherMainMenu(GameContext& play, DataStore& data, const ReportSettings& reports);

// The refusal of an option whose data the files do not hold yet: lastKey "M" means no scores,
// any other no groups and pupils.
void showNoDataNotice(device::Device& dev, std::string_view lastKey);

}  // namespace tov
