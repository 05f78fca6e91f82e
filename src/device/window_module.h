// The window backend is a module of its own (tovertal-sdl.so), loaded only when a window is
// opened: SDL and the forty-odd libraries it brings cost a headless run more time than the run.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"

namespace tov::device {

inline constexpr const char* kWindowModuleName = "tovertal-sdl.so";
inline constexpr const char* kWindowModuleEntry = "tovertalOpenWindow";
// The entry: the caller's version (module and program come from one build), where to say why
// there is no window, and where to say what the window does without (sound).
using WindowModuleEntry = Backend* (*)(const char* abi, std::string* error, std::ostream* messages);

// Where the module is looked for: beside the program, then in the module directory of the
// prefix the program is installed under.
std::vector<std::filesystem::path> windowModuleCandidates();

// Loads the first module of candidates that exists and opens the window through it; nullptr
// and a message in error when there is no module or no display. The module stays loaded for the
// rest of the run.
std::unique_ptr<Backend> openWindowBackend(const std::vector<std::filesystem::path>& candidates,
                                           std::string& error, std::ostream& messages);

}  // namespace tov::device
