// The results as a workbook: a sheet with every result and one sheet a group, with the columns
// of the CSV, real dates and numbers, the header row frozen and an autofilter on. Written with
// libxlsxwriter, which only a native build has: the option exists where the library was found.
// These are the workbook module's (reports/xlsx_module.h); the program reaches them through it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "reports/result_rows.h"

namespace tov {

// The workbook's sheet name of the sheet with every result.
inline constexpr const char* kAllResultsSheet = "Alle resultaten";

// Writes the workbook to path (created by the caller or not); false with the library's reason.
bool writeResultsXlsx(const ResultRows& results, const std::filesystem::path& path, std::string& error);

// --export-xlsx FILE: 0 written, 1 the data files cannot be read, 2 FILE not written. The file
// appears whole or not at all, for its owner only.
int exportResultsXlsx(const std::filesystem::path& dataDir, const std::string& file, std::ostream& messages);

}  // namespace tov
