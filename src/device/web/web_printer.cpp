// Printing in the browser. There is no print module: a destination of the PDF or CUPS kind is
// the page's print view (web/print-view.js). When a job ends, its pages are laid out as the PDF
// printer lays them out (device/print_pages.h) and handed to the page as JSON:
// {"report": NAME, "title": STEM, "pages": [[LINE, ...], ...]}, the lines in UTF-8.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "device/print/destinations.h"
#include "device/print_module.h"
#include "device/print_pages.h"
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
    const std::vector<PageText> pages = layOutPages(bytes_);
    bytes_.clear();
    outcome.pages = static_cast<int>(pages.size());
    if (pages.empty()) return true;  // nothing on paper: no view, as no PDF file
    nlohmann::json view = {{"report", job_.report}, {"title", printJobStem(job_)}};
    nlohmann::json& sheets = view["pages"] = nlohmann::json::array();
    for (const PageText& page : pages) {
      nlohmann::json& lines = sheets.emplace_back(nlohmann::json::array());
      for (const std::string& line : page) lines.push_back(text::cp437ToUtf8(line));
    }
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
