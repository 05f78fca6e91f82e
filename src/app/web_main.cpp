// The program in the browser. The page (web/tovertal-page.js) prepares the data folder and calls
// main with the options of its address: the normal page runs on the browser backend (with
// --trace when asked); a page with a key script runs it headless and hands the page the record
// of the run.
#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/session.h"
#include "device/headless/headless.h"
#include "device/snapshot.h"
#include "device/text_file.h"
#include "device/web/web_backend.h"
#include "device/web/web_storage.h"

extern "C" void tovertal_web_harness_done(const char* json);

namespace {

constexpr std::size_t kLongestScript = 16 * 1024 * 1024;

// The record of a scripted run: the text dumps and page hashes of its snapshots by name.
struct Snapshots {
  nlohmann::ordered_json dumps = nlohmann::ordered_json::object();
  nlohmann::ordered_json pages = nlohmann::ordered_json::object();
  bool keep(const tov::device::Screen& screen, const std::string& name) {
    dumps[name] = tov::device::textDump(screen);
    pages[name] = tov::device::pageHash(screen);
    return true;
  }
};

// {"exit": N, "trace": [...], "snapshots": {NAME: [25 rows]}, "pages": {NAME: HASH},
//  "messages": TEXT, "printed": BYTES}; the printed stream, when the run printed to a file, with
// each byte as the character of that number.
std::string harnessRecord(int status, const std::string& trace, const Snapshots& snaps,
                          const std::string& messages, const std::string* printed) {
  nlohmann::ordered_json record;
  record["exit"] = status;
  record["trace"] = nlohmann::ordered_json::array();
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) record["trace"].push_back(nlohmann::ordered_json::parse(line));
  record["snapshots"] = snaps.dumps;
  record["pages"] = snaps.pages;
  record["messages"] = messages;
  if (printed) {
    std::string latin1;
    for (unsigned char c : *printed) {
      if (c < 0x80) {
        latin1 += static_cast<char>(c);
      } else {
        latin1 += static_cast<char>(0xC0 | (c >> 6));
        latin1 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    record["printed"] = latin1;
  }
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int fail(int status, const std::string& message) {
  std::cerr << "tovertal: " << message << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tov;
  Options options;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
    return fail(2, error);
  if (!prepareDataDirectory(options, error)) return fail(1, error);
  // Every write to the data files is stored in the browser before the program goes on, and the
  // teacher's part claims the data from the other tabs; the page (web/data-bar.js) knows
  // whether the run's folder is the one it keeps.
  device::BrowserStorage storage;
  const auto keptInTheBrowser = [&storage](Context& ctx) {
    ctx.data.where.afterWrite = [&storage] { return storage.keep(); };
    ctx.data.where.claim = [&storage] { return storage.claim(); };
  };

  if (!options.headless) {
    // The page's own trace (&trace=1) goes to a file of the browser's memory, where a test
    // driving the page reads it.
    std::ofstream trace;
    if (!options.traceFile.empty()) trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
    device::WebBackend backend;
    bool traceLost = false;
    return runSession(options, backend, trace.is_open() ? &trace : nullptr, traceLost,
                      keptInTheBrowser);
  }

  std::ostringstream messages;
  int status = 2;
  std::string trace;
  Snapshots snaps;
  std::string text;
  std::optional<device::Script> script;
  const auto start = device::parseStartTime(options.start);
  if (!device::readTextFile(options.scriptFile, kLongestScript, device::FileKinds::regularOnly,
                            text, error))
    messages << "tovertal: cannot read the script " << error << "\n";
  else if (!(script = device::parseScript(text, error)))
    messages << "tovertal: " << error << "\n";
  else if (!start)
    messages << "tovertal: --start needs \"YYYY-MM-DD HH:MM:SS\"\n";
  if (script && start) {
    device::HeadlessBackend backend(
        *start, std::move(script),
        [&snaps](const device::Screen& screen, const std::string& name, std::string&) {
          return snaps.keep(screen, name);
        },
        "", messages);
    std::ostringstream traceOut;
    bool traceLost = false;
    status = runSession(options, backend, &traceOut, traceLost, keptInTheBrowser);
    trace = traceOut.str();
  }
  std::cerr << messages.str();
  std::string printed;
  const bool toFile = options.printer.rfind("file:", 0) == 0;
  if (toFile) {
    std::ifstream in(options.printer.substr(5), std::ios::binary);
    printed.assign(std::istreambuf_iterator<char>(in), {});
  }
  tovertal_web_harness_done(
      harnessRecord(status, trace, snaps, messages.str(), toFile ? &printed : nullptr).c_str());
  return status;
}
