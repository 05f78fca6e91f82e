// The printer: a character stream with tabs, new lines and form feeds, sent in print jobs to
// one destination. A job is one report run. The first failure of a job is told once; the rest
// of that job is dropped and nothing of it is left behind.
//
// Destinations, as written after --printer or in "printer=" of tovertal.conf:
//   pdf[:DIR]      one PDF file per job in DIR (default: "afdrukken" in the data directory)
//   cups[:QUEUE]   the job as a PDF to the CUPS default destination or to the named queue
//   file:PATH      the character stream appended to PATH byte for byte (CR LF, LF, FF)
//   none           no printer: every job fails
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/sheets.h"

namespace tov::device {

struct DateTime;
struct Picture;

// What one printer operation came to.
enum class PrintStatus {
  Sent,     // on its way
  Failed,   // the job failed here: tell the teacher now (given once per job)
  Dropped,  // the job had failed before and was told: nothing was sent
};

// Why a job failed, as far as the destination can tell.
enum class PrintFault {
  unknown,
  noPrinter,         // "none": no printer at all
  noServer,          // no CUPS server answers
  noDefaultPrinter,  // CUPS has no default destination
  noQueue,           // the named CUPS queue does not exist
  queueRefuses,      // the queue takes no jobs
  notWritable,       // the folder or file cannot be made or written
  diskFull,          // no room left on the disk
};
// The fault a failed system call stands for: a full disk, a place the program may not write.
PrintFault faultOfErrno(int error);

// What a job came to when it ended.
struct PrintOutcome {
  PrintStatus status = PrintStatus::Sent;
  bool ok() const { return status == PrintStatus::Sent; }
  std::string report;
  std::string destination;     // the destination as written, e.g. "pdf:/home/juf/tovertal/afdrukken"
  std::filesystem::path file;  // the PDF written by a pdf destination; empty otherwise
  int pages = 0;               // pages made (pdf and cups)
  std::size_t bytes = 0;       // characters sent
  std::string error;           // what went wrong, in a few words
  PrintFault fault = PrintFault::unknown;
  bool queuePaused = false;    // a CUPS job sent to a paused queue: it waits there
};

// A job as a destination sees it.
struct PrintJobInfo {
  std::string report;  // "beurtbriefjes", "scores", ...
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0;
  // How a destination that lays out sheets (PDF, CUPS) treats the form feeds; the character
  // stream itself is the same either way.
  SheetRule sheets;
};

class PrintDestination {
 public:
  virtual ~PrintDestination() = default;
  // The destination as written after --printer.
  virtual std::string describe() const = 0;
  // Each returns false with a reason in error. After a false, abort() is the only call left.
  virtual bool open(const PrintJobInfo& job, std::string& error) = 0;
  virtual bool write(std::string_view bytes, std::string& error) = 0;
  // Pages drawn from a picture (device/picture.h), after what was written before. A destination
  // of characters only (file:, none) takes no pictures.
  virtual bool takesPictures() const { return false; }
  virtual bool picture(const Picture& picture, std::string& error);
  virtual bool finish(PrintOutcome& outcome, std::string& error) = 0;
  // Throws the job away: nothing of it stays.
  virtual void abort() = 0;
  // Whether a job comes out of a printer, which must be on and have paper.
  virtual bool onPaper() const { return false; }
  // Why the last call that returned false failed.
  virtual PrintFault fault() const { return fault_; }

 protected:
  PrintFault fault_ = PrintFault::unknown;
};

// The kinds of destination and their target, as parsed from the text.
struct PrintDestinationSpec {
  enum class Kind { Pdf, Cups, File, None } kind = Kind::Pdf;
  std::string target;  // folder, queue or path; empty for the default folder or queue
};

// Parses a destination text; nothing (with a reason) when it is not one.
std::optional<PrintDestinationSpec> parsePrintDestination(std::string_view text,
                                                          std::string& error);
// Makes the destination. Relative folders and paths are taken from base; the default PDF
// folder is "afdrukken" in dataDir.
std::unique_ptr<PrintDestination> makePrintDestination(const PrintDestinationSpec& chosen,
                                                       const std::filesystem::path& base,
                                                       const std::filesystem::path& dataDir);

// The character stream and its jobs. The column count starts at 1 after each carriage return
// that newLine sends; every other character sent counts one column, LF and FF included.
class Printer {
 public:
  // Without a destination there is no printer.
  explicit Printer(std::unique_ptr<PrintDestination> destination = nullptr);
  ~Printer();  // a job still open is thrown away
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  void setDestination(std::unique_ptr<PrintDestination> destination);
  std::string destinationName() const;
  bool printsOnPaper() const { return destination_->onPaper(); }
  // What the failure of the job in hand came to, once an operation failed.
  const std::string& failureText() const { return outcome_.error; }
  PrintFault failure() const { return outcome_.fault; }

  // Slips on a sheet for the jobs of slips: 0 for as many as fit, 1 for a sheet each.
  void setSlipsPerSheet(int slips) { slipsPerSheet_ = slips < 0 ? 0 : slips; }
  int slipsPerSheet() const { return slipsPerSheet_; }

  // Starts a job named after the report and the moment. A job still open is ended first.
  // A destination that cannot take the job fails the first operation of the job. slips: each
  // form feed ends a slip (a turn note), and slips may share a sheet of paper.
  void beginJob(std::string_view report, const DateTime& when, bool slips = false);
  bool inJob() const { return inJob_; }
  const std::string& report() const { return outcome_.report; }

  PrintStatus text(std::string_view cp437);
  // A number as the screen prints it: a blank or minus sign, the digits, a blank.
  PrintStatus number(double value);
  // Blanks until the next character stands in that column; a line that already holds that
  // many characters gets a new line first.
  PrintStatus tab(int column);
  PrintStatus newLine();  // CR LF
  PrintStatus formFeed();  // character 12, sent as text
  // Whether the destination draws pictures, and the pages of one.
  bool takesPictures() const { return destination_->takesPictures(); }
  PrintStatus picture(const Picture& picture);
  // The column the next character stands in.
  int column() const { return sinceReturn_ + 1; }
  // The line of the page the next character stands on, from 0, as paper takes the stream: LF
  // goes down a line, FF starts a page, a full line goes on with the next.
  int lineOnPage() const { return line_ % kLinesPerPage; }
  static constexpr int kLinesPerPage = SheetSize::kLines, kColumnsPerLine = SheetSize::kColumns;

  // Ends the job: the output is complete (the PDF renamed into place, the CUPS job queued).
  PrintOutcome endJob();
  // Throws the job away (the program is ending in the middle of a report).
  void abortJob();

 private:
  PrintStatus send(std::string_view bytes);
  // Where the job stands before something is sent: Sent when it may go.
  PrintStatus ready();
  PrintStatus failNow(std::string error);

  std::unique_ptr<PrintDestination> destination_;
  bool inJob_ = false;
  bool failed_ = false;
  bool failureTold_ = false;
  int sinceReturn_ = 0;
  int slipsPerSheet_ = 0;
  int line_ = 0, lineColumn_ = 0;  // where the paper stands
  PrintOutcome outcome_;
};

}  // namespace tov::device
