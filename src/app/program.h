// The program driver: start-up, the start menu and its walker, the teacher password, the main
// loop and the closing screen.
#pragma once

#include <optional>
#include <string>

#include "app/context.h"

namespace tov {

// Runs the whole program; returns when the user stops it.
void runProgram(Context& ctx, const std::string& commandLine, std::optional<std::uint64_t> seed);

// Draws lines for one second; sets ctx.calibrationCount to the count minus 400.
void calibrateSpeed(Context& ctx);
// Reads "tovtempo.dat" (creating it empty when missing) into ctx.animationSpeed; false when the
// data directory does not let the file be created.
bool loadSpeedFile(Context& ctx, std::string& error);
// The numeric value of a speed text: leading blanks skipped, no number gives 0.
std::int32_t speedValue(std::string_view text);
void loadTeacherPassword(Context& ctx, const std::string& commandLine);

void startMenu(Context& ctx, int display);
bool askTeacherPassword(Context& ctx);
[[noreturn]] void wrongPasswordScreen(Context& ctx);
void exitScreen(Context& ctx);

// The teacher's animation speed menu; returns when a speed was confirmed with A.
void speedSettingMenu(Context& ctx);
// Writes the speed file as the number text of the speed and a line end; false on failure.
bool writeSpeedFile(Context& ctx, std::string& error);

}  // namespace tov
