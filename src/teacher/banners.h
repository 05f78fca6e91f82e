// The headed screens of the teacher's part: the menus of the settings, the pupils and the
// groups, the printer reminder and the information pages.
#pragma once

#include <filesystem>

#include "figures/stage.h"

namespace tov {

enum class TeacherBanner {
  information = 15,     // six pages about the program, each acknowledged with a key
  printerReminder = 21,
  settingsMenu = 26,
  pupilMenu = 28,
  groupMenu = 29,
  pupilAdministration = 30,  // the header only
};

// The information pages name dataFolder, where the data files are.
void showTeacherBanner(Stage& stage, TeacherBanner banner,
                       const std::filesystem::path& dataFolder = ".");

}  // namespace tov
