// One run of the program on a backend: the data directory and settings of the options, the
// printer, the trace, the program itself, and its exit status. The desktop's main and the
// browser's share it.
#pragma once

#include <iosfwd>

#include "app/options.h"
#include "device/data_storage.h"
#include "device/device.h"

namespace tov {

// Checks the data directory (creating a private one when missing); false and a message when it
// cannot take files.
bool prepareDataDirectory(const Options& options, std::string& error);

// Runs the program on backend until it ends; trace may be null. A headless run ends with its
// end snapshot. traceLost tells that the trace is incomplete (a full disk).
// storage: where the data folder is stored beyond the file system (the browser); null on the
// desktop.
int runSession(const Options& options, device::Backend& backend, std::ostream* trace,
               bool& traceLost, device::DataStorage* storage = nullptr);

}  // namespace tov
