#include "app/session.h"

#include <cstdlib>
#include <cstring>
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

int runUntilExit(Context& ctx, Secret commandLine, std::optional<std::uint64_t> seed) {
  try {
    runProgram(ctx, std::move(commandLine), seed);
  } catch (const device::ExitRequest& exit) {
    return exit.status;
  }
  return 0;
}

int runSession(Options& options, device::Backend& backend, std::ostream* trace,
               bool& traceLost, const std::function<void(Context&)>& prepare) {
  device::Device device(backend);
  if (trace) device.setTrace(trace);
  Context ctx(device);
  ctx.data = DataStore(options.dataDir);
  ctx.settings = loadSettings(options.dataDir, std::getenv("TOVERTAL_PASSWORD"), std::cerr);
  // Read: blanked in the environment too, which other programs of this user could read.
  if (char* installed = std::getenv("TOVERTAL_PASSWORD")) ::explicit_bzero(installed, std::strlen(installed));
  device.setPrintDestination(choosePrintDestination(options.printer, ctx.settings,
                                                    options.dataDir, options.headless,
                                                    std::cerr));
  device.printer().setSlipsPerSheet(options.notesPerSheet.value_or(ctx.settings.notesPerSheet));
  if (prepare) prepare(ctx);
  int status = runUntilExit(ctx, std::move(options.password), options.seed);
  if (options.headless && status == 0)
    status = static_cast<device::HeadlessBackend&>(backend).finish(device);
  traceLost = device.traceLost();
  return status;
}

}  // namespace tov
