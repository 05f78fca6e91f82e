#include <string.h>
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
#include "teacher/class_list.h"
#include "reports/xlsx_module.h"
#include "reports/progress_report.h"
#include "rewards/scene_review.h"
#include "device/headless/headless.h"
#include "device/modules.h"
#include "device/private_file.h"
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
  for (const std::size_t i : passwordArgs) ::explicit_bzero(argv[i + 1], std::strlen(argv[i + 1]));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tov;
  // No core dump and no debugger of this user: the memory holds the password's hash and, for a
  // moment, the password itself.
  ::prctl(PR_SET_DUMPABLE, 0);
  // A file-size limit (ulimit -f) would kill the program in the middle of a write; ignored, the
  // write fails and is reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool parsed = parseOptions(args, options, error);
  wipePassword(argv, options.passwordArgs);
  for (std::string& a : args) wipeText(a);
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
#ifdef TOVERTAL_XLSX
  if (!options.exportXlsx.empty())
    return exportWorkbook(device::moduleCandidates(kXlsxModuleName), options.dataDir,
                          options.exportXlsx, std::cerr);
#endif
  if (!options.importPupils.empty())
    return importPupils(options.dataDir, options.importPupils, options.apply, std::cout, std::cerr);
  if (!options.exportPupils.empty()) return exportPupils(options.dataDir, options.exportPupils, std::cerr);
  if (!options.progressPdf.empty()) {
    ProgressExport job;
    job.dataDir = options.dataDir;
    job.file = options.progressPdf;
    job.group = options.progressGroup;
    if (options.progressFrom != 0) {
      job.fromCode = options.progressFrom;
      job.fromText = options.progressFromText;
    }
    job.school = loadSettings(options.dataDir, nullptr, std::cerr).schoolName;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    job.today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0};
    return exportProgressPdf(job, std::cerr);
  }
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
      return fail(2, "cannot read the script " + options.scriptFile + ": " + error);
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
  device::PrivateStream trace;
  if (!options.traceFile.empty() && !trace.open(options.traceFile, error))
    return fail(2, "the trace: " + error);

  bool traceLost = false;
  int status = runSession(options, *backend, trace.isOpen() ? &trace : nullptr, traceLost);
  bool outputLost = false;
  if (options.headless)  // each lost snapshot was named when it failed
    outputLost = static_cast<device::HeadlessBackend&>(*backend).snapshotsLost();
  if (trace.isOpen()) {
    if (!trace.close() || traceLost) {
      std::cerr << "tovertal: the trace " << options.traceFile << " could not be written completely"
                << (trace.failure().empty() ? "" : ": " + trace.failure()) << "\n";
      outputLost = true;
    }
  }
  // A run whose record is lost has not done what it was asked.
  if (outputLost && status == 0) status = 2;
  return status;
}
