// Installation settings from tovertal.conf in the data directory, one "name=value" a line:
// "password=" (the environment variable TOVERTAL_PASSWORD goes before it), "printer=" and
// "school=".
#pragma once

#include <iosfwd>
#include <memory>

#include "app/context.h"
#include "device/printer.h"

namespace tov {

inline constexpr std::size_t kSchoolNameLength = 25;

Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword);

// The printer of the run: the --printer option (paths from the current directory), else
// "printer=" of the settings (paths from the data directory), else the PDF folder "afdrukken" in
// the data directory. A headless run sends to CUPS only when --printer asks for it. A setting
// that names no printer is reported on messages and the default is used.
std::unique_ptr<device::PrintDestination> choosePrintDestination(const std::string& option,
                                                                 const Settings& settings,
                                                                 bool headless,
                                                                 std::ostream& messages);

}  // namespace tov
