// One PDF file per job in a folder. The file is written beside its name under a hidden
// temporary name and renamed into place when it is complete, so a failed job leaves nothing.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include "device/print/destinations.h"
#include "device/print/pages.h"

namespace tov::device {

namespace {

constexpr char kPartPrefix[] = ".tovertal-";
constexpr char kPartSuffix[] = ".part";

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
    std::string name = (folder_ / (kPartPrefix + stem_ + "-XXXXXX" + kPartSuffix)).string();
    const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kPartSuffix)), O_CLOEXEC);
    if (fd < 0) {
      fault_ = faultOfErrno(errno);
      error = "cannot write in " + folder_.string() + ": " + std::strerror(errno);
      return false;
    }
    temp_ = name;
    ::fchmod(fd, 0600);  // pupils' names: for the teacher only, as the data files are
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
      fault_ = faultOfErrno(errno);
      ::close(fd);
      error = "cannot write in " + folder_.string() + ": " + std::strerror(errno);
      return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    writeError_.clear();
    pages_ = std::make_unique<PdfPages>(
        [this](const unsigned char* data, std::size_t size) {
          if (std::fwrite(data, 1, size, file_) == size) return true;
          fault_ = faultOfErrno(errno);
          writeError_ = std::strerror(errno);
          return false;
        },
        "Tovertal: " + job.report);
    return true;
  }

  bool write(std::string_view bytes, std::string& error) override {
    if (pages_->write(bytes)) return true;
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
    FILE* f = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    if (!flushed) {
      fault_ = faultOfErrno(errno);
      writeError_ = std::strerror(errno);
    }
    if (std::fclose(f) != 0 && flushed) {
      fault_ = faultOfErrno(errno);
      writeError_ = std::strerror(errno);
    }
    if (!writeError_.empty()) {
      error = failure();
      return false;
    }
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
      const auto target =
          folder_ / (stem_ + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".pdf");
      if (std::filesystem::exists(target, ec)) continue;
      std::filesystem::rename(temp_, target, ec);
      if (ec) break;
      temp_.clear();
      outcome.file = target;
      return true;
    }
    error = "cannot name the PDF in " + folder_.string() + (ec ? ": " + ec.message() : "");
    return false;
  }

  void abort() override {
    pages_.reset();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) {
      std::error_code ec;
      std::filesystem::remove(temp_, ec);
      temp_.clear();
    }
  }

 private:
  std::string failure() const {
    if (!writeError_.empty()) return "cannot write in " + folder_.string() + ": " + writeError_;
    return pages_ ? pages_->error() : "cannot write in " + folder_.string();
  }

  // What a job cut off by a crash or a power cut left: hidden, and gone at the next job.
  void removeStaleParts() {
    std::error_code ec;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(kPartPrefix, 0) != 0 || name.size() < std::strlen(kPartSuffix) ||
          name.compare(name.size() - std::strlen(kPartSuffix), std::string::npos, kPartSuffix) != 0)
        continue;
      std::error_code e2;
      if (it->last_write_time(e2) < old && !e2) std::filesystem::remove(it->path(), e2);
    }
  }

  std::filesystem::path folder_;
  std::filesystem::path temp_;
  std::string stem_;
  FILE* file_ = nullptr;
  std::unique_ptr<PdfPages> pages_;
  std::string writeError_;
};

}  // namespace

std::unique_ptr<PrintDestination> makePdfFolderDestination(std::filesystem::path folder) {
  return std::make_unique<PdfFolderDestination>(std::move(folder));
}

}  // namespace tov::device
