// The program driver: start-up, the start menu and its walker, the teacher password, the main
// loop and the closing screen.
#pragma once

#include <optional>
#include <string>

#include "app/context.h"
#include "data/data_lock.h"

namespace tov {

// Runs the whole program; returns when the user stops it.
void runProgram(Context& ctx, const std::string& commandLine, std::optional<std::uint64_t> seed);

// Draws lines for one second; sets ctx.calibrationCount to the count minus 400.
void calibrateSpeed(Context& ctx);
// Reads "tovtempo.dat" (creating it empty when missing) into ctx.animationSpeed; the calibration
// decides when no speed is stored or the file is damaged. False, with the speed still set, when
// the file cannot be opened or created.
bool loadSpeedFile(Context& ctx, std::string& error);
void loadTeacherPassword(Context& ctx, const std::string& commandLine);

void startMenu(Context& ctx, int display);
// On the teacher's frame: why the teacher's part cannot be entered now (another program works on
// the data files, or the lock file is unusable); until a key or six seconds have passed.
void showDataLockNotice(Context& ctx, const DataLock& lock);
bool askTeacherPassword(Context& ctx);
[[noreturn]] void wrongPasswordScreen(Context& ctx);
void exitScreen(Context& ctx);

// The teacher's animation speed menu; returns when a speed was confirmed with A.
void speedSettingMenu(Context& ctx);
// Writes the speed file as the number text of the speed and a line end; false on failure.
bool writeSpeedFile(Context& ctx, std::string& error);

}  // namespace tov
