// The data check of the command line: prepares the data files as entering the teacher's part
// does and reports on them in one JSON line.
#pragma once

#include <filesystem>
#include <ostream>

namespace tov {

// 0: the files are sound; 1: damage was found (and repaired where that is safe); 2: the
// directory or its files cannot be used.
int runCheck(const std::filesystem::path& dir, std::ostream& out);

}  // namespace tov
