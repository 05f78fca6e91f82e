// Installation settings from tovertal.conf in the data directory, one "name = value" a line:
// "password" (the environment variable TOVERTAL_PASSWORD goes before it), "printer", "school"
// and "notes-per-sheet".
#pragma once

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/teacher_password.h"
#include "device/printer.h"

namespace tov {

inline constexpr std::size_t kSchoolNameLength = 25;

struct Settings {
  // The installed teacher password as it is written (UTF-8); empty when none is installed. It is
  // wiped once the teacher password of the run has been made of it.
  Secret password;
  std::string passwordSource;  // where it was found, for messages: "in TOVERTAL_PASSWORD"
  // "printer=": where print jobs go (see device/printer.h); empty for the PDF folder.
  std::string printer;
  std::string printerSource;  // the file and line it stands on, for messages
  // "school=": the second line of a report's title block, code page 437, at most 25 characters.
  std::string schoolName;
  // "notes-per-sheet=": turn notes on one A4 sheet in PDF and CUPS jobs; 0 ("auto") for as many
  // as fit, 1 for a sheet each.
  int notesPerSheet = 0;
};

// A value of "notes-per-sheet=" or --notes-per-sheet: "auto" or a whole number from 1 to 99.
std::optional<int> parseNotesPerSheet(std::string_view text);

// warnings gets one line for a settings file that cannot be read, or that other users can change
// or, while it holds the password, read; and one for each line that is no setting and each
// unknown name, with its line number.
Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword,
                      std::ostream& warnings = std::cerr);

// The printer of the run: the --printer option (paths from the current directory), else
// "printer=" of the settings (paths from the data directory), else the PDF folder "afdrukken" in
// the data directory. A headless run sends to CUPS only when --printer asks for it. A setting
// that names no printer is reported on messages and the default is used.
std::unique_ptr<device::PrintDestination> choosePrintDestination(
    const std::string& option, const Settings& settings, const std::filesystem::path& dataDir,
    bool headless, std::ostream& messages);

}  // namespace tov
