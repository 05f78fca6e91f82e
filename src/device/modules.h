// The program's modules. The parts that need heavy libraries, the window (SDL) and printing
// (cairo, CUPS), are modules loaded when first needed: a run that needs neither loads neither,
// and their fifty-odd libraries would cost a scripted run more time than the run itself.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tov::device {

// Where a module is looked for: the directory named by TOVERTAL_MODULE_DIR when it is set (a
// build tree's tests), beside the program (the build tree), and in the module directory of the
// prefix the program is installed under.
std::vector<std::filesystem::path> moduleCandidates(std::string_view fileName);

// Loads the first candidate that exists and gives its entry point; nullptr and a message in
// error when there is none, it does not load, or it lacks the entry. A module stays loaded for
// the rest of the run.
void* loadModuleEntry(const std::vector<std::filesystem::path>& candidates, const char* entry,
                      std::string& error);

}  // namespace tov::device
