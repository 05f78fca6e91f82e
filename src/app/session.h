// One run of the program on a backend: the data directory and settings of the options, the
// printer, the trace, the program itself, and its exit status. The desktop's main and the
// browser's share it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/context.h"
#include "app/options.h"
#include "device/device.h"

namespace tov {

// Checks the data directory (creating a private one when missing); false and a message when it
// cannot take files.
bool prepareDataDirectory(const Options& options, std::string& error);

// Runs the program on backend until it ends; trace may be null. A headless run ends with its
// end snapshot. traceLost tells that the trace is incomplete (a full disk). prepare, when
// given, sees the program's state before the program starts (the browser's page hooks its
// storage to the data files there).
int runSession(const Options& options, device::Backend& backend, std::ostream* trace,
               bool& traceLost, const std::function<void(Context&)>& prepare = {});

// The program until it ends, by itself or by an exit request from inside a wait; gives the exit
// status. The browser build catches exceptions only in the few functions that catch them: this
// one keeps its name and place (never inlined) for that.
[[gnu::noinline]] int runUntilExit(Context& ctx, const std::string& commandLine,
                                   std::optional<std::uint64_t> seed);

}  // namespace tov
