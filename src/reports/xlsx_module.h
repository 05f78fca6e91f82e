// The workbook export lives in the module tovertal-xlsx.so with libxlsxwriter (see
// device/modules.h): only --export-xlsx loads it, so no other run pays for that library and the
// zip and crypto libraries it brings.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tov {

inline constexpr const char* kXlsxModuleName = "tovertal-xlsx.so";
inline constexpr const char* kXlsxModuleEntry = "tovertalExportXlsx";
// The entry: the caller's version, then exportResultsXlsx's arguments (reports/xlsx_export.h)
// and its exit status.
using XlsxModuleEntry = int (*)(const char* abi, const char* dataDir, const char* file,
                                std::ostream* messages);

// --export-xlsx FILE through the first module of candidates that exists (moduleCandidates of
// kXlsxModuleName for the program): the exit status of exportResultsXlsx, or 2 and the reason on
// messages when the module is missing or does not load.
int exportWorkbook(const std::vector<std::filesystem::path>& candidates,
                   const std::filesystem::path& dataDir, const std::string& file,
                   std::ostream& messages);

}  // namespace tov
