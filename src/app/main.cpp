#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/options.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/user_data.h"
#include "data/check.h"
#include "figures/gallery.h"
#include "games/playfield.h"
#include "games/problem_listing.h"
#include "reports/csv_export.h"
#include "rewards/scene_review.h"
#include "device/headless.h"
#include "device/modules.h"
#include "device/window_module.h"

namespace {

int fail(int status, const std::string& message) {
  std::cerr << "tovertal: " << message << "\n";
  return status;
}

// The data directory must exist and take files before anything starts.
bool prepareDataDirectory(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    error = "cannot create the data directory " + dir.string() + (ec ? ": " + ec.message() : "");
    return false;
  }
  const auto probe = dir / ".tovertal-write-test";
  {
    std::ofstream out(probe);
    out << "x";
    out.flush();
    if (!out) {
      error = "cannot write in the data directory " + dir.string();
      return false;
    }
  }
  std::filesystem::remove(probe, ec);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tov;
  Options options;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
    return fail(2, error);
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "tovertal " << TOVERTAL_VERSION << "\n";
    return 0;
  }

  if (options.userData) {
    const auto dir = userDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
    if (!dir) return fail(1, error);
    options.dataDir = dir->string();
  }

  if (options.check) return runCheck(options.dataDir, std::cout);
  if (!options.exportCsv.empty()) return exportResultsCsv(options.dataDir, options.exportCsv, std::cerr);
  if (!options.galleryDir.empty() || !options.playfieldsDir.empty() ||
      !options.scenesDir.empty()) {
    int status = 0;
    if (!options.galleryDir.empty()) status |= writeFigureGallery(options.galleryDir, std::cerr);
    if (!options.playfieldsDir.empty())
      status |= writePlayfieldSheets(options.playfieldsDir, std::cerr);
    if (!options.scenesDir.empty())
      status |= writeSceneSheets(options.scenesDir, std::cout, std::cerr);
    return status;
  }
  if (!options.problems.empty()) {
    const auto at = device::parseStartTime(options.start);
    if (!at) return fail(2, "--start needs \"YYYY-MM-DD HH:MM:SS\"");
    device::QuietDevice quiet(std::cerr, *at, options.seed.value_or(1));
    Stage stage(quiet.device);
    GameContext play(stage);
    return inspectProblems(play, options.problems[0], options.problems[1], options.problems[2],
                           std::cout, std::cerr);
  }

  std::optional<device::Script> script;
  if (!options.scriptFile.empty()) {
    std::ifstream in(options.scriptFile, std::ios::binary);
    if (!in) return fail(2, "cannot read the script " + options.scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    script = device::parseScript(text.str(), error);
    if (!script) return fail(2, error);
  } else if (options.headless) {
    script = device::Script{};  // nothing to type: the run ends at the first wait for a key
  }
  const auto start = device::parseStartTime(options.start);
  if (!start) return fail(2, "--start needs \"YYYY-MM-DD HH:MM:SS\", not '" + options.start + "'");

  if (options.userData && !createPrivateDirectory(options.dataDir, error)) return fail(1, error);
  if (!prepareDataDirectory(options.dataDir, error)) return fail(1, error);

  std::unique_ptr<device::Backend> backend;
  if (options.headless) {
    backend = std::make_unique<device::HeadlessBackend>(*start, std::move(script),
                                                        options.snapshotDir, std::cerr);
  } else {
    backend = device::openWindowBackend(device::moduleCandidates(device::kWindowModuleName), error,
                                          std::cerr);
    if (!backend) return fail(1, error + " (use --headless to run without a window)");
  }
  std::ofstream trace;
  if (!options.traceFile.empty()) {
    trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
    if (!trace) return fail(2, "cannot write the trace " + options.traceFile);
  }

  device::Device device(*backend);
  if (trace.is_open()) device.setTrace(&trace);
  Context ctx(device);
  ctx.data = DataStore(options.dataDir);
  ctx.settings = loadSettings(options.dataDir, std::getenv("TOVERTAL_PASSWORD"));
  device.setPrintDestination(
      choosePrintDestination(options.printer, ctx.settings, options.dataDir, options.headless,
                             std::cerr));
  int status = 0;
  try {
    runProgram(ctx, options.password, options.seed);
  } catch (const device::ExitRequest& exit) {
    status = exit.status;
  }
  if (options.headless && status == 0)
    status = static_cast<device::HeadlessBackend&>(*backend).finish(device);
  return status;
}
