// The program driver: start-up, the start menu and its walker, the teacher password, the main
// loop and the closing screen.
#pragma once

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/context.h"
#include "data/data_lock.h"

namespace tov {

// Runs the whole program; returns when the user stops it. The teacher password is made of the
// command line's (wiped then) or of the installed one of ctx.settings (wiped too); when it cannot
// be typed, messages says so once and the teacher's part stays closed.
void runProgram(Context& ctx, Secret commandLine, std::optional<std::uint64_t> seed,
                std::ostream& messages = std::cerr);

// Draws lines for one second; the count minus 400 becomes the pace's calibrationCount.
void calibrateSpeed(Stage& stage);
// Reads "tovtempo.dat" of dataDir (creating it empty when missing) into the pace's
// animationSpeed; a file without a speed, or one the speed menu cannot have written, leaves the
// choice to the calibration. False, with the speed still set, when the file cannot be opened or
// created.
bool loadSpeedFile(Stage& stage, const std::filesystem::path& dataDir, std::string& error);

// The start menu of the given display (1 the title, 2 the choices); returns "A", "B" or "S".
std::string startMenu(Stage& stage, int display);
bool askTeacherPassword(Stage& stage, const TeacherPassword& password);
// On the teacher's frame: the installed password cannot be typed; until a key is pressed.
void showUnusablePassword(Stage& stage);
// On the teacher's frame: why the teacher's part cannot be entered now (another program works on
// the data files, or the lock file is unusable); until a key or six seconds have passed.
void showDataLockNotice(device::Device& dev, const DataLock& lock);
[[noreturn]] void wrongPasswordScreen(Stage& stage);
void exitScreen(GameContext& ctx);

}  // namespace tov
