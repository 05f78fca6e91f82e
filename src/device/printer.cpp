/*
 * Turns a report's output into print jobs for one destination, and picks and makes that
 * destination from its text. beginJob() opens the destination; text, tabs and line ends pass
 * through send(), which asks ready() first and then counts where the paper stands; endJob()
 * finishes the job and abortJob() throws it away. failed_ and failureTold_ carry a failure from
 * the call where it happened to the one that reports it. The file destination and the missing
 * printer are handled here, while PDF and CUPS go to the print module.
 */
#include "device/printer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/device.h"
#include "device/picture.h"
#include "device/print/destinations.h"
#include "device/print_module.h"
#include "text/text.h"

namespace tov::device {

namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// The character stream appended to a file. The job is appended in one piece when it ends, and a
// write that fails cuts the file back, so a failed job leaves nothing of itself.
class FileDestination : public PrintDestination {
 public:
  explicit FileDestination(std::filesystem::path path) : path_(std::move(path)) {}
  // A job dropped between open() and finish() is taken back here too.
  ~FileDestination() override { abort(); }

  std::string describe() const override { return "file:" + path_.string(); }

  bool open(const PrintJobInfo&, std::string& error) override {
    buffer_.clear();
    created_ = false;
    // O_EXCL tells whether this job made the file, since abort() and an empty job may remove only
    // a file that was not there before.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      created_ = true;
    } else if (errno == EEXIST) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd_ < 0) {
      fault_ = faultOfErrno(errno);
      error = systemError("cannot open " + path_.string());
      return false;
    }
    struct stat st {};
    // A pipe or device has no length to go back to, so abort() cuts only a regular file.
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    startSize_ = regular_ ? st.st_size : 0;
    return true;
  }

  bool write(std::string_view bytes, std::string&) override {
    buffer_.append(bytes);
    return true;
  }

  bool finish(PrintOutcome&, std::string& error) override {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // write() sets no errno when it returns 0; this counts it as a full disk.
        if (n == 0) errno = ENOSPC;
        fault_ = faultOfErrno(errno);
        error = systemError("cannot write " + path_.string());
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    if (buffer_.empty() && created_) ::unlink(path_.c_str());  // an empty job leaves no file
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && !buffer_.empty()) {
      fault_ = faultOfErrno(errno);
      error = systemError("cannot write " + path_.string());
      return false;
    }
    return true;
  }

  void abort() override {
    // A closed fd_ means there is no job to undo, so a second call does nothing.
    if (fd_ < 0) return;
    if (regular_ && ::ftruncate(fd_, startSize_) != 0) {
      // Nothing more can be done: the write that failed is the only part appended.
    }
    ::close(fd_);
    fd_ = -1;
    if (created_) ::unlink(path_.c_str());
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool created_ = false;
  bool regular_ = false;
  off_t startSize_ = 0;
  std::string buffer_;
};

// Takes the place of a missing destination, so Printer can call destination_ without a null test;
// each job fails at open().
class NoPrinter : public PrintDestination {
 public:
  std::string describe() const override { return "none"; }
  PrintFault fault() const override { return PrintFault::noPrinter; }
  bool open(const PrintJobInfo&, std::string& error) override {
    error = "no printer";
    return false;
  }
  bool write(std::string_view, std::string& error) override { return open({}, error); }
  bool finish(PrintOutcome&, std::string& error) override { return open({}, error); }
  void abort() override {}
};

// CUPS takes printable characters but no blank, slash or number sign in a queue name.
bool validQueueName(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && c != '/' && c != '#' && c != '\\' && c != '"' && c != '\'';
  });
}

}  // namespace

// Makes a name for the job from its moment and its report: report "a/b" at 9:05 ends in
// "_0905_a-b". A slash must not survive, or the name would point into another folder.
std::string printJobStem(const PrintJobInfo& job) {
  std::string report;
  for (char c : job.report) {
    // std::isalnum() is defined only for unsigned char values and EOF, and a plain char may be
    // negative.
    const auto u = static_cast<unsigned char>(c);
    report += std::isalnum(u) || c == '-' || c == '_' ? c : '-';
  }
  if (report.empty()) report = "afdruk";
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d_%02d%02d_", job.year, job.month, job.day,
                job.hour, job.minute);
  return when + report;
}

std::optional<PrintDestinationSpec> parsePrintDestination(std::string_view text,
                                                          std::string& error) {
  // Only the first colon splits, so file:a:b has the path a:b; without a colon the whole text is
  // the kind and the target is empty.
  const auto colon = text.find(':');
  const std::string_view kind = text.substr(0, colon);
  const std::string target(colon == std::string_view::npos ? std::string_view{}
                                                            : text.substr(colon + 1));
  PrintDestinationSpec chosen;
  chosen.target = target;
  if (kind == "pdf") {
    chosen.kind = PrintDestinationSpec::Kind::Pdf;
  } else if (kind == "cups") {
    chosen.kind = PrintDestinationSpec::Kind::Cups;
    if (!target.empty() && !validQueueName(target)) {
      error = "'" + target + "' is not a CUPS queue name";
      return std::nullopt;
    }
  } else if (kind == "file" && colon != std::string_view::npos) {
    chosen.kind = PrintDestinationSpec::Kind::File;
    if (target.empty()) {
      error = "file: needs a path";
      return std::nullopt;
    }
  } else if (text == "none") {
    chosen.kind = PrintDestinationSpec::Kind::None;
  } else {
    error = "unknown printer '" + std::string(text) + "' (pdf:DIR, cups, cups:QUEUE, file:PATH or none)";
    return std::nullopt;
  }
  return chosen;
}

std::unique_ptr<PrintDestination> makePrintDestination(const PrintDestinationSpec& chosen,
                                                       const std::filesystem::path& base,
                                                       const std::filesystem::path& dataDir) {
  std::error_code ec;
  // When no absolute path can be made, the path stays as given, only tidied of its . and .. parts.
  auto absolute = [&](const std::filesystem::path& p) {
    const auto a = std::filesystem::absolute(p, ec);
    return (ec ? p : a).lexically_normal();
  };
  switch (chosen.kind) {
    // Joining an absolute target to base gives the target itself, so base counts only for relative
    // ones.
    case PrintDestinationSpec::Kind::Pdf:
      return makeModuleDestination(chosen.kind,
                                   (chosen.target.empty() ? absolute(dataDir / "afdrukken")
                                                          : absolute(base / chosen.target))
                                       .string());
    case PrintDestinationSpec::Kind::Cups:
      return makeModuleDestination(chosen.kind, chosen.target);
    case PrintDestinationSpec::Kind::File:
      return std::make_unique<FileDestination>(absolute(base / chosen.target));
    case PrintDestinationSpec::Kind::None:
      break;
  }
  return std::make_unique<NoPrinter>();
}

PrintFault faultOfErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return PrintFault::diskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
      return PrintFault::notWritable;
    default:
      return PrintFault::unknown;
  }
}

// ---------------------------------------------------------------- printer

Printer::Printer(std::unique_ptr<PrintDestination> destination)
    : destination_(destination ? std::move(destination) : std::make_unique<NoPrinter>()) {}

Printer::~Printer() { abortJob(); }

// The open job belongs to the old destination, so it goes before that one is replaced; nullptr
// becomes NoPrinter, which keeps destination_ set.
void Printer::setDestination(std::unique_ptr<PrintDestination> destination) {
  abortJob();
  destination_ = destination ? std::move(destination) : std::make_unique<NoPrinter>();
}

std::string Printer::destinationName() const { return destination_->describe(); }

void Printer::beginJob(std::string_view report, const DateTime& when, bool slips) {
  if (inJob_) endJob();
  outcome_ = PrintOutcome{};
  outcome_.report = report;
  outcome_.destination = destinationName();
  inJob_ = true;
  failed_ = failureTold_ = false;
  sinceReturn_ = 0;
  line_ = lineColumn_ = 0;
  PrintJobInfo info;
  info.report = report;
  info.sheets = {slips, slipsPerSheet_};
  info.year = when.year;
  info.month = when.month;
  info.day = when.day;
  // For example, 49530 seconds are 825 minutes, which is 13:45.
  const int minutes = static_cast<int>(when.secondsOfDay / 60);
  info.hour = minutes / 60 % 24;
  info.minute = minutes % 60;
  std::string error;
  if (!destination_->open(info, error)) {
    // Told at the first operation of the job, which is where a report traps printer errors.
    outcome_.fault = destination_->fault();
    destination_->abort();
    // failureTold_ stays false, so ready() gives Failed once before it gives Dropped.
    failed_ = true;
    outcome_.error = error;
  }
}

// For a failure during an operation: the caller hears of it at once, so failureTold_ is set too.
// The fault is read before abort(), while it still belongs to the call that failed.
PrintStatus Printer::failNow(std::string error) {
  outcome_.fault = destination_->fault();
  destination_->abort();
  failed_ = failureTold_ = true;
  outcome_.error = std::move(error);
  return PrintStatus::Failed;
}

// The answer of a destination that does not override it; reached through Printer it fails the
// whole job, so ask takesPictures() first.
bool PrintDestination::picture(const Picture&, std::string& error) {
  error = "pictures need a PDF or CUPS printer";
  return false;
}

// Without a job this gives Failed each time; in a job that failed it gives Failed once and then
// Dropped.
PrintStatus Printer::ready() {
  if (!inJob_) return PrintStatus::Failed;
  if (failed_) {
    if (failureTold_) return PrintStatus::Dropped;
    failureTold_ = true;
    return PrintStatus::Failed;
  }
  return PrintStatus::Sent;
}

PrintStatus Printer::picture(const Picture& picture) {
  if (const PrintStatus status = ready(); status != PrintStatus::Sent) return status;
  std::string error;
  if (!destination_->picture(picture, error)) return failNow(error);
  return PrintStatus::Sent;
}

PrintStatus Printer::send(std::string_view bytes) {
  if (const PrintStatus status = ready(); status != PrintStatus::Sent) return status;
  std::string error;
  if (!destination_->write(bytes, error)) return failNow(error);
  outcome_.bytes += bytes.size();
  for (const char c : bytes) {
    if (c == '\r') {
      lineColumn_ = 0;
    } else if (c == '\n') {
      lineColumn_ = 0;
      ++line_;
    } else if (c == '\f') {
      lineColumn_ = line_ = 0;
    } else if (++lineColumn_ > kColumnsPerLine) {
      // The character past a full line is the first on the next. A line that is just full does not
      // move down yet, so CR LF after it gives no extra line.
      lineColumn_ = 1;
      ++line_;
    }
  }
  return PrintStatus::Sent;
}

PrintStatus Printer::text(std::string_view cp437) {
  sinceReturn_ += static_cast<int>(cp437.size());
  return send(cp437);
}

PrintStatus Printer::number(double value) { return text(text::numberText(value) + " "); }

// sinceReturn_ is the count of characters already on the line. With 4 of them tab(10) sends 5
// blanks; with 12 it sends CR LF and 9 blanks. Either way 9 characters then stand before column
// 10.
PrintStatus Printer::tab(int column) {
  column = std::max(column, 1);
  std::string out;
  if (sinceReturn_ >= column) {
    out = "\r\n";
    sinceReturn_ = 0;
  }
  out += text::spaces(column - 1 - sinceReturn_);
  sinceReturn_ = std::max(sinceReturn_, column - 1);
  // Goes by send() and not text(), because sinceReturn_ is already up to date.
  return send(out);
}

PrintStatus Printer::newLine() {
  sinceReturn_ = 0;
  return send("\r\n");
}

PrintStatus Printer::formFeed() { return text("\f"); }

PrintOutcome Printer::endJob() {
  if (!inJob_) {
    PrintOutcome none;
    none.status = PrintStatus::Failed;
    none.destination = destinationName();
    none.error = "no print job";
    return none;
  }
  inJob_ = false;
  if (failed_) {
    // A failure at open() that no operation has reported yet comes out here as Failed; one already
    // told comes out as Dropped.
    outcome_.status = failureTold_ ? PrintStatus::Dropped : PrintStatus::Failed;
    return outcome_;
  }
  std::string error;
  if (destination_->finish(outcome_, error)) {
    outcome_.status = PrintStatus::Sent;
  } else {
    outcome_.fault = destination_->fault();
    destination_->abort();
    outcome_.status = PrintStatus::Failed;
    outcome_.error = error;
    // finish() may have named a file before it failed, and that job has been thrown away.
    outcome_.file.clear();
  }
  return outcome_;
}

void Printer::abortJob() {
  if (!inJob_) return;
  inJob_ = false;
  // A failed job was already aborted when it failed.
  if (!failed_) destination_->abort();
}

}  // namespace tov::device
