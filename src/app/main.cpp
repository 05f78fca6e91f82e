#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/context.h"
#include "app/options.h"
#include "app/session.h"
#include "app/user_data.h"
#include "data/check.h"
#include "data/data_directory.h"
#include "figures/gallery.h"
#include "games/playfield.h"
#include "games/problem_listing.h"
#include "reports/csv_export.h"
#include "rewards/scene_review.h"
#include "device/headless/headless.h"
#include "device/modules.h"
#include "device/text_file.h"
#include "device/window_module.h"

namespace {

constexpr std::size_t kLongestScript = 64 * 1024 * 1024;

int fail(int status, const std::string& message) {
  std::cerr << "tovertal: " << message << "\n";
  return status;
}

// The password given on the command line would stay readable in the process list for the whole
// run: its words are blanked in the argument memory once they are read.
void wipePassword(char** argv, const std::vector<std::size_t>& passwordArgs) {
  for (const std::size_t i : passwordArgs) std::memset(argv[i + 1], 0, std::strlen(argv[i + 1]));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tov;
  // A file-size limit (ulimit -f) would kill the program in the middle of a write; ignored, the
  // write fails and is reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  std::string error;
  const bool parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error);
  wipePassword(argv, options.passwordArgs);
  if (!parsed) return fail(2, error);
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
    std::string text;
    if (!device::readTextFile(options.scriptFile, kLongestScript, device::FileKinds::regularOrPipe, text, error))
      return fail(2, "cannot read the script " + error);
    script = device::parseScript(text, error);
    if (!script) return fail(2, error);
  } else if (options.headless) {
    script = device::Script{};  // nothing to type: the run ends at the first wait for a key
  }
  const auto start = device::parseStartTime(options.start);
  if (!start) return fail(2, "--start needs \"YYYY-MM-DD HH:MM:SS\", not '" + options.start + "'");

  // The data directory must exist and take files before anything starts; a new one is private.
  if (!prepareDataDirectory(options, error)) return fail(1, error);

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

  bool traceLost = false;
  int status = runSession(options, *backend, trace.is_open() ? &trace : nullptr, traceLost);
  bool outputLost = false;
  if (options.headless)  // each lost snapshot was named when it failed
    outputLost = static_cast<device::HeadlessBackend&>(*backend).snapshotsLost();
  if (trace.is_open()) {
    trace.close();
    if (traceLost || trace.fail()) {
      std::cerr << "tovertal: the trace " << options.traceFile << " could not be written completely\n";
      outputLost = true;
    }
  }
  // A run whose record is lost has not done what it was asked.
  if (outputLost && status == 0) status = 2;
  return status;
}
