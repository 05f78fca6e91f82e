// The window backend is the module tovertal-sdl.so (see device/modules.h): a run without a
// window never loads SDL.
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

// Opens the window through the first module of candidates that exists (moduleCandidates of
// kWindowModuleName for the program); nullptr and a message in error when there is no module or
// no display.
std::unique_ptr<Backend> openWindowBackend(const std::vector<std::filesystem::path>& candidates,
                                           std::string& error, std::ostream& messages);

}  // namespace tov::device
