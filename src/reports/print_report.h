// The printed side of a report: its print job, the header every printed report opens with, and
// the printer message. A printer failure anywhere in a job is told once, on the teacher's frame;
// the report then stops and nothing of the job is left behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "device/device.h"
#include "device/picture.h"
#include "reports/reports.h"

namespace tov {

// The kinds of report header.
enum class HeaderKind {
  turnNote = 0,       // "Hallo, " and the child's name, with the explanation lines
  pupilScores = 1,    // "Spelresultaten van: " and the pupil
  groupAverages = 2,  // the group with the legend of F, G, N and S and the column heading
  frequencies = 3,    // the summary of one pupil's scores; no title block
  groupScores = 4,    // "Spelresultaten van groep: " and the group
};

class ReportPrint {
 public:
  // Begins the print job; report names it and its PDF ("beurtbriefjes", "scores", ...).
  // slips: every form feed ends a note that may share a sheet with the next.
  ReportPrint(device::Device& dev, std::string_view report, bool slips = false);
  ReportPrint(const ReportPrint&) = delete;
  ReportPrint& operator=(const ReportPrint&) = delete;

  // Once true, nothing more is sent and the report stops.
  bool failed() const { return failed_; }
  void text(std::string_view cp437);
  // A number with a leading blank (or minus sign) and a trailing blank.
  void number(double value);
  void tab(int column);
  void newLine();
  void formFeed();
  // Whether `lines` more lines fit on the page from the line the next character stands on.
  bool roomFor(int lines) const {
    return dev_.printer().lineOnPage() + lines <= device::Printer::kLinesPerPage;
  }
  // Pages drawn from a picture.
  void picture(const device::Picture& picture);
  // Ends the job when the report is done with the screen: a failure only the end found is told,
  // and a PDF's place is shown to the teacher.
  void finish();

 private:
  void check(device::PrintStatus status);

  device::Device& dev_;
  device::PrintJob job_;
  std::string report_;
  bool failed_ = false;
  bool finished_ = false;
};

// The printer message on the teacher's frame, with the reason below it where the printer knows
// one; waits for a key and leaves the inner area clear. The reason in full (detail) goes to the
// standard error as well.
void showPrintFailure(device::Device& dev, device::PrintFault fault, std::string_view detail);
// The reason of a failed print as the teacher reads it; empty when the printer gave none.
std::string printFaultText(device::PrintFault fault);
// A job sent to a paused CUPS queue waits there: the teacher is told; waits for a key.
void showQueuePaused(device::Device& dev);
// Where a printed report's PDF was put, on the teacher's frame; waits for a key.
void showPdfPlace(device::Device& dev, const std::filesystem::path& file);

// Today as the printed reports give it: day-month-year with two digits each.
std::string reportDateText(device::Device& dev);

// The header of a printed report, dated today. name: the child, pupil or group; fromText: the
// start of the period. False when printing failed (the message has been shown).
bool printReportHeader(device::Device& dev, ReportPrint& print, const ReportSettings& settings,
                       HeaderKind kind, std::string_view name, std::string_view fromText);

}  // namespace tov
