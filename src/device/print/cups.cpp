// A job sent to CUPS as one PDF document. The queue is looked at when the job begins (missing,
// stopped or refusing jobs fails the job before anything is printed); the document goes to the
// server when the job ends, so a job that fails on the way never prints half.
#include <cups/cups.h>

#include "device/print/destinations.h"
#include "device/print/pages.h"

namespace tov::device {

namespace {

std::string lastCupsError() {
  const char* text = cupsLastErrorString();
  return text && *text ? text : ippErrorString(cupsLastError());
}

bool serverAnswers() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              5000, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

class CupsDestination : public PrintDestination {
 public:
  explicit CupsDestination(std::string queue) : queue_(std::move(queue)) {}

  std::string describe() const override { return queue_.empty() ? "cups" : "cups:" + queue_; }

  bool open(const PrintJobInfo& job, std::string& error) override {
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
    if (!dest) {
      // Without a server the lookup only says it found nothing: ask the server itself.
      if (!serverAnswers()) {
        fault_ = PrintFault::noServer;
        error = std::string("no CUPS server at ") + cupsServer();
      } else if (queue_.empty()) {
        fault_ = PrintFault::noDefaultPrinter;
        error = "CUPS has no default printer";
      } else {
        fault_ = PrintFault::noQueue;
        error = "CUPS has no queue " + queue_;
      }
      return false;
    }
    name_ = dest->name;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool stopped = state && std::string(state) == "5";
    const bool refusing = accepting && std::string(accepting) == "false";
    cupsFreeDests(1, dest);
    // A paused queue keeps its jobs until it goes on: the job is sent, and the teacher told.
    paused_ = stopped;
    if (refusing) {
      fault_ = PrintFault::queueRefuses;
      error = "the CUPS queue " + name_ + " refuses jobs";
      return false;
    }
    title_ = "Tovertal: " + job.report;
    document_.clear();
    pages_ = std::make_unique<PdfPages>(
        [this](const unsigned char* data, std::size_t size) {
          document_.append(reinterpret_cast<const char*>(data), size);
          return true;
        },
        title_, job.sheets);
    return true;
  }

  bool write(std::string_view bytes, std::string& error) override {
    if (pages_->write(bytes)) return true;
    error = pages_->error();
    return false;
  }

  bool takesPictures() const override { return true; }
  bool picture(const Picture& picture, std::string& error) override {
    if (pages_->picture(picture)) return true;
    error = pages_->error();
    return false;
  }

  bool finish(PrintOutcome& outcome, std::string& error) override {
    if (!pages_->finish()) {
      error = pages_->error();
      return false;
    }
    outcome.pages = pages_->pages();
    pages_.reset();
    if (outcome.pages == 0) return true;  // nothing to print
    outcome.queuePaused = paused_;
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name_.c_str(), title_.c_str(), 0, nullptr);
    if (job == 0) {
      error = "CUPS took no job for " + name_ + ": " + lastCupsError();
      return false;
    }
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name_.c_str(), job, title_.c_str(),
                                  CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, document_.data(), document_.size()) ==
                       HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name_.c_str());
    if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
      error = "CUPS did not take the job for " + name_ + ": " + lastCupsError();
      cupsCancelJob2(CUPS_HTTP_DEFAULT, name_.c_str(), job, 0);
      return false;
    }
    document_.clear();
    return true;
  }

  void abort() override {
    pages_.reset();
    document_.clear();
  }

 private:
  std::string queue_;
  bool paused_ = false;
  std::string name_;
  std::string title_;
  std::string document_;
  std::unique_ptr<PdfPages> pages_;
};

}  // namespace

std::unique_ptr<PrintDestination> makeCupsDestination(std::string queue) {
  return std::make_unique<CupsDestination>(std::move(queue));
}

}  // namespace tov::device
