// Printing in the browser. There is no print module: a destination of the PDF or CUPS kind is
// the page's print view, which hands each job's character stream to the page
// (tovertalPage.printJob in web/tovertal-page.js) when the job ends.
#include <emscripten.h>

#include <string>

#include "device/print_module.h"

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
    char why[200] = "";
    const bool shown = tovertal_web_print_job(job_.report.c_str(), bytes_.data(),
                                              static_cast<int>(bytes_.size()), why,
                                              sizeof why) != 0;
    bytes_.clear();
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
