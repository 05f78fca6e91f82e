// Runs a program of the system (pdftotext, lpadmin, ...) with its arguments as they are, without
// a shell, and gives what it printed.
#pragma once

#include <string>
#include <vector>

namespace tov::testing {

struct CommandResult {
  int status = -1;  // exit status; -1 when it could not run or was killed
  std::string output;  // standard output and standard error together
};

CommandResult runCommand(const std::vector<std::string>& argv);
// True when the program can be found on PATH.
bool haveProgram(const std::string& name);

}  // namespace tov::testing
