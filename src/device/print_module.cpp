/*
 * Hands PDF and CUPS printing on to the print module, which is loaded when the first job opens.
 * The destination made here answers questions about its kind and target itself and forwards the
 * job calls to real_, the object the module made. picturePdf() uses the module's other entry and
 * needs no destination.
 */
#include "device/print_module.h"

#include "device/modules.h"

namespace tov::device {

namespace {

class ModuleDestination final : public PrintDestination {
 public:
  ModuleDestination(PrintDestinationSpec::Kind kind, std::string target)
      : kind_(kind), target_(std::move(target)) {}

  std::string describe() const override {
    if (kind_ == PrintDestinationSpec::Kind::Pdf) return "pdf:" + target_;
    return target_.empty() ? "cups" : "cups:" + target_;
  }

  bool open(const PrintJobInfo& job, std::string& error) override {
    // real_ stays for later jobs; after a failed load the next open() tries again.
    if (!real_) {
      auto entry = reinterpret_cast<PrintModuleEntry>(
          loadModuleEntry(moduleCandidates(kPrintModuleName), kPrintModuleEntry, error));
      // The entry hands over a bare pointer, which real_ owns from here on.
      if (entry) real_.reset(entry(TOVERTAL_VERSION, static_cast<int>(kind_), target_.c_str()));
      if (!real_) {
        // A reason given by the loader is kept; this text covers an entry that returned nullptr.
        if (error.empty()) error = "the print module does not take this printer";
        return false;
      }
    }
    return real_->open(job, error);
  }
  bool onPaper() const override { return kind_ == PrintDestinationSpec::Kind::Cups; }
  // Before real_ exists nothing here sets fault_, so the answer is unknown.
  PrintFault fault() const override { return real_ ? real_->fault() : fault_; }
  bool write(std::string_view bytes, std::string& error) override {
    return real_ && real_->write(bytes, error);
  }
  bool takesPictures() const override { return true; }
  bool picture(const Picture& picture, std::string& error) override {
    return real_ && real_->picture(picture, error);
  }
  bool finish(PrintOutcome& outcome, std::string& error) override {
    return real_ && real_->finish(outcome, error);
  }
  void abort() override {
    if (real_) real_->abort();
  }

 private:
  PrintDestinationSpec::Kind kind_;
  std::string target_;
  std::unique_ptr<PrintDestination> real_;
};

}  // namespace

std::unique_ptr<PrintDestination> makeModuleDestination(PrintDestinationSpec::Kind kind,
                                                        std::string target) {
  return std::make_unique<ModuleDestination>(kind, std::move(target));
}

bool picturePdf(const Picture& picture, const std::string& title, std::string& pdf,
                std::string& error) {
  auto entry = reinterpret_cast<PicturePdfEntry>(
      loadModuleEntry(moduleCandidates(kPrintModuleName), kPicturePdfEntry, error));
  if (!entry) return false;
  // The module writes straight into the caller's pdf and error strings.
  if (!entry(TOVERTAL_VERSION, &picture, title.c_str(), &pdf, &error)) {
    if (error.empty()) error = "the print module made no PDF";
    return false;
  }
  return true;
}

}  // namespace tov::device
