// One PDF file per job in a folder. The file is written out of sight and given its name when it
// is complete, so a failed job leaves nothing.
#include <chrono>

#include "device/print/destinations.h"
#include "device/print/pages.h"
#include "device/private_file.h"

namespace tov::device {

namespace {

class PdfFolderDestination : public PrintDestination {
 public:
  explicit PdfFolderDestination(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~PdfFolderDestination() override { abort(); }

  std::string describe() const override { return "pdf:" + folder_.string(); }

  bool open(const PrintJobInfo& job, std::string& error) override {
    std::error_code ec;
    // The reports carry pupils' names: a folder made here is the teacher's alone.
    if (std::filesystem::create_directories(folder_, ec) && !ec)
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
      fault_ = ec ? faultOfErrno(ec.value()) : PrintFault::notWritable;
      error = "cannot make the folder " + folder_.string() + (ec ? ": " + ec.message() : "");
      return false;
    }
    removeStaleParts();
    stem_ = printJobStem(job);
    // Pupils' names: for the teacher only, as the data files are.
    if (!file_.open(folder_ / (stem_ + ".pdf"), error)) {
      fault_ = faultOfErrno(file_.lastError());
      return false;
    }
    writeError_.clear();
    pages_ = std::make_unique<PdfPages>(
        [this](const unsigned char* data, std::size_t size) {
          if (file_.write(std::string_view(reinterpret_cast<const char*>(data), size), writeError_))
            return true;
          fault_ = faultOfErrno(file_.lastError());
          return false;
        },
        "Tovertal: " + job.report, job.sheets);
    return true;
  }

  bool write(std::string_view bytes, std::string& error) override {
    if (pages_->write(bytes)) return true;
    error = failure();
    return false;
  }

  bool takesPictures() const override { return true; }
  bool picture(const Picture& picture, std::string& error) override {
    if (pages_->picture(picture)) return true;
    error = failure();
    return false;
  }

  bool finish(PrintOutcome& outcome, std::string& error) override {
    if (!pages_->finish()) {
      error = failure();
      return false;
    }
    outcome.pages = pages_->pages();
    pages_.reset();
    if (outcome.pages == 0) {  // nothing was printed: no file
      abort();
      return true;
    }
    // A name of its own: a second job of the same report in the same minute gets the next one.
    for (int n = 1; n < 1000; ++n) {
      const std::string name = stem_ + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".pdf";
      bool taken = false;
      if (file_.commitNew(name, taken, error)) {
        outcome.file = folder_ / name;
        return true;
      }
      if (!taken) {
        fault_ = faultOfErrno(file_.lastError());
        return false;
      }
    }
    error = "cannot name the PDF in " + folder_.string() + ": every name is taken";
    file_.discard();
    return false;
  }

  void abort() override {
    pages_.reset();
    file_.discard();
  }

 private:
  std::string failure() const {
    if (!writeError_.empty()) return writeError_;
    return pages_ ? pages_->error() : "cannot write in " + folder_.string();
  }

  // What a job cut off by a crash or a power cut left where a file cannot be written unnamed
  // (some network shares): hidden, and gone at a job an hour later.
  void removeStaleParts() {
    std::error_code ec;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!PrivateFile::isLeftover(name)) continue;
      std::error_code e2;
      if (it->last_write_time(e2) < old && !e2) std::filesystem::remove(it->path(), e2);
    }
  }

  std::filesystem::path folder_;
  std::string stem_;
  PrivateFile file_;
  std::unique_ptr<PdfPages> pages_;
  std::string writeError_;
};

}  // namespace

std::unique_ptr<PrintDestination> makePdfFolderDestination(std::filesystem::path folder) {
  return std::make_unique<PdfFolderDestination>(std::move(folder));
}

}  // namespace tov::device
