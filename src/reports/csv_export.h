// Every stored result as one row of a spreadsheet: group, pupil, game, date, score and level,
// in UTF-8 with a header row and the usual CSV quoting.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "data/record_file.h"

namespace tov {

// One field as CSV has it: in double quotes, inner quotes doubled, when it holds the separator,
// a quote or a line break. A name a spreadsheet would take for a formula gets a leading "'".
std::string csvField(std::string_view utf8, bool text, char separator = ',');
// YYYY-MM-DD of a date code; empty for a code that is no date.
std::string isoDate(int dateCode);

// The rows of the data files of dataDir, one a result in file order. Missing files count as
// empty; nothing in the directory is created or changed.
DataStatus writeResultsCsv(const std::filesystem::path& dataDir, std::ostream& out,
                           std::size_t& rows);

// --export-csv FILE: the CSV to FILE ("-" for the standard output), which appears whole or not
// at all. The exit status: 0 written, 1 the data files cannot be read, 2 FILE cannot be written.
int exportResultsCsv(const std::filesystem::path& dataDir, const std::string& file,
                     std::ostream& messages);

}  // namespace tov
