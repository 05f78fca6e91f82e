// The command line: tovertal [options] [--] [password]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/teacher_password.h"

namespace tov {

struct Options {
  std::string dataDir = ".";
  bool userData = false;  // --user-data: the data directory is the user's, see user_data.h
  bool headless = false;
  std::string scriptFile;
  std::string snapshotDir = ".";
  std::string traceFile;
  std::string start = "2025-09-01 09:00:00";
  std::optional<std::uint64_t> seed;
  std::string printer;  // --printer DEST; empty: printer= of tovertal.conf, else the PDF folder
  std::optional<int> notesPerSheet;  // --notes-per-sheet; nothing: that of tovertal.conf
  bool help = false;
  bool version = false;
  bool check = false;
  std::string exportCsv;  // --export-csv FILE: every result as a row of a spreadsheet
  std::string exportXlsx;  // --export-xlsx FILE: the results as a workbook
  std::string importPupils;  // --import-pupils FILE: a class list into the group and pupil files
  bool apply = false;        // --apply: make the import rather than show what it would do
  std::string exportPupils;  // --export-pupils FILE: the class lists in the form of the import
  std::string progressPdf;  // --progress-pdf FILE: the progress in pictures
  std::string progressGroup;  // --group NAME: of that group only
  int progressFrom = 0;       // --from YYYY-MM-DD as a date code; 0: all results
  std::string progressFromText;
  std::string galleryDir;
  std::string playfieldsDir;
  std::string scenesDir;
  std::vector<std::string> problems;  // --problems GAME LEVEL COUNT
  Secret password;  // the words after the options, joined by one blank
  // Where the password's words stand in args, so that they can be wiped from the process list.
  std::vector<std::size_t> passwordArgs;
};

// Fills options from argv[1..]; on a bad option returns false with a one-line message.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string usageText();

}  // namespace tov
