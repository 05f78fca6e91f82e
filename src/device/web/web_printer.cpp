// Printing in the browser. There is no print module: a destination of the PDF or CUPS kind is
// the page's print view (web/print-view.js). When a job ends, its pages are laid out as the PDF
// printer lays them out (device/sheets.h, turn notes sharing the sheets included) and handed to
// the page as JSON: {"report": NAME, "title": STEM, "fontSize": PT, "lineHeight": PT, "top": PT,
// "pages": [[LINE, ...], ...], "cuts": [[LINE, ...], ...]}, the lines in UTF-8, each sheet's cut
// lines by the line they stand above.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "device/print/destinations.h"
#include "device/print_module.h"
#include "device/sheets.h"
#include "text/text.h"

extern "C" {
// Gives the page one finished job; false (and a reason) when the page cannot show it.
int tovertal_web_print_job(const char* report, const char* bytes, int length, char* error,
                           int capacity);
}

namespace tov::device {
namespace {

class WebPrintView final : public PrintDestination {
 public:
  std::string describe() const override { return "browser"; }
  bool open(const PrintJobInfo& job, std::string& error) override {
    job_ = job;
    bytes_.clear();
    return true;
  }
  bool write(std::string_view bytes, std::string& error) override {
    bytes_ += bytes;
    return true;
  }
  bool finish(PrintOutcome& outcome, std::string& error) override {
    const SheetGeometry geometry = sheetGeometry(job_.sheets);
    nlohmann::json view = {{"report", job_.report},       {"title", printJobStem(job_)},
                           {"fontSize", geometry.fontSize}, {"lineHeight", geometry.lineHeight},
                           {"top", geometry.top}};
    nlohmann::json& pages = view["pages"] = nlohmann::json::array();
    nlohmann::json& cuts = view["cuts"] = nlohmann::json::array();
    SheetComposer composer(job_.sheets, [&](const Sheet& sheet) {
      // Each sheet as its lines of text, blanks where nothing stands.
      std::vector<std::string> lines;
      for (const SheetMark& m : sheet.marks) {
        if (lines.size() <= static_cast<std::size_t>(m.line)) lines.resize(m.line + 1);
        std::string& line = lines[static_cast<std::size_t>(m.line)];
        if (line.size() <= static_cast<std::size_t>(m.column)) line.resize(m.column + 1, ' ');
        line[static_cast<std::size_t>(m.column)] = static_cast<char>(m.character);
      }
      nlohmann::json& sheetText = pages.emplace_back(nlohmann::json::array());
      for (const std::string& line : lines) sheetText.push_back(text::cp437ToUtf8(line));
      cuts.push_back(sheet.cutsAbove);
      return true;
    });
    composer.write(bytes_);
    composer.finish();
    bytes_.clear();
    outcome.pages = composer.sheets();
    if (pages.empty()) return true;  // nothing on paper: no view, as no PDF file
    const std::string json = view.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    char why[200] = "";
    const bool shown = tovertal_web_print_job(job_.report.c_str(), json.data(),
                                              static_cast<int>(json.size()), why,
                                              sizeof why) != 0;
    if (!shown) error = why[0] ? why : "the print view did not open";
    return shown;
  }
  void abort() override { bytes_.clear(); }

 private:
  PrintJobInfo job_;
  std::string bytes_;
};

}  // namespace

std::unique_ptr<PrintDestination> makeModuleDestination(PrintDestinationSpec::Kind,
                                                        std::string) {
  return std::make_unique<WebPrintView>();
}

}  // namespace tov::device
