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

void showTeacherBanner(Stage& stage, TeacherBanner banner);
// The information pages; they name the folder of the data files, the one to copy for a backup.
void showInformationPages(Stage& stage, const std::filesystem::path& dataFolder);

}  // namespace tov
