// The data bar's calls into the program (web/data-bar.js): the check of a folder of data files,
// as --check makes it, and the spreadsheet of --export-csv. Both only read what they are given
// or work on a folder of their own, so they may run while the program waits. The text each
// makes goes to the bar as bytes; the call gives the exit status the command line would.
#include <emscripten.h>

#include <sstream>
#include <string>

#include "data/check.h"
#include "reports/csv_export.h"

namespace {

// The folder the bar names for the call.
EM_JS(int, tovertal_web_argument, (char* buffer, int capacity), {
  return stringToUTF8(Module.tovertalPage.dataBar.argument, buffer, capacity);
});

std::string argument() {
  char text[1024] = "";
  tovertal_web_argument(text, sizeof text);
  return text;
}

EM_JS(void, tovertal_web_answer, (const char* bytes, int length), {
  Module.tovertalPage.dataBar.answer = HEAPU8.slice(bytes, bytes + length);
});

int answer(int status, const std::string& text) {
  tovertal_web_answer(text.data(), static_cast<int>(text.size()));
  return status;
}

}  // namespace

extern "C" {

// The check's JSON line of the folder named: 0 sound, 1 damaged, 2 unusable.
EMSCRIPTEN_KEEPALIVE int tovertal_web_check() {
  std::ostringstream out;
  const int status = tov::runCheck(argument(), out);
  return answer(status, out.str());
}

// The CSV of the results in the data folder named: 0 made, 1 the data files cannot be read
// (the answer is then why).
EMSCRIPTEN_KEEPALIVE int tovertal_web_export_csv() {
  std::ostringstream out;
  std::size_t rows = 0;
  const tov::DataStatus s = tov::writeResultsCsv(argument(), out, rows);
  if (!s.ok()) return answer(1, s.fileName + ": " + s.detail);
  return answer(0, out.str());
}

}
