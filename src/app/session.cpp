/*
 * Sets up one run: the data directory is created and tested, then the settings, the print
 * destination and the program are built on a single device. An exit request thrown from deep
 * inside the program ends up as an ordinary status.
 */
#include "app/session.h"

#include <cstdlib>
#include <iostream>

#include "app/program.h"
#include "app/settings.h"
#include "app/user_data.h"
#include "data/data_directory.h"
#include "device/headless/headless.h"

namespace tov {

bool prepareDataDirectory(const Options& options, std::string& error) {
  if (!createPrivateDirectory(options.dataDir, error)) return false;
  if (auto s = testDataDirectory(options.dataDir); !s.ok()) {
    error = s.detail;
    return false;
  }
  return true;
}

int runUntilExit(Context& ctx, const std::string& commandLine, std::optional<std::uint64_t> seed) {
  try {
    runProgram(ctx, commandLine, seed);
  } catch (const device::ExitRequest& exit) {
    return exit.status;
  }
  return 0;
}

int runSession(const Options& options, device::Backend& backend, std::ostream* trace,
               bool& traceLost, const std::function<void(Context&)>& prepare) {
  device::Device device(backend);
  if (trace) device.setTrace(trace);
  Context ctx(device);
  ctx.data = DataStore(options.dataDir);
  ctx.settings = loadSettings(options.dataDir, std::getenv("TOVERTAL_PASSWORD"), std::cerr);
  device.setPrintDestination(choosePrintDestination(options.printer, ctx.settings,
                                                    options.dataDir, options.headless,
                                                    std::cerr));
  // Has to follow the assignment of ctx.data, which would overwrite hooks put into ctx.data.where.
  if (prepare) prepare(ctx);
  int status = runUntilExit(ctx, options.password, options.seed);
  // The cast is unchecked, so options.headless may be set only together with a HeadlessBackend. A
  // run that already ended with a nonzero status keeps it and skips finish.
  if (options.headless && status == 0)
    status = static_cast<device::HeadlessBackend&>(backend).finish(device);
  traceLost = device.traceLost();
  return status;
}

}  // namespace tov
