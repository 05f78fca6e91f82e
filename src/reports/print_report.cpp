/*
 * Wraps one print job so that a report can send text without testing every call. Each send goes
 * through check, which remembers the first failure, traces it and shows the message; later sends
 * then do nothing. printReportHeader builds the opening of each kind of report on top of this and
 * tells the caller whether to go on. finish must come last: it ends the job, catches a failure
 * that only shows there, and tells where a PDF went or that the queue is paused. The messages draw
 * over the screen and wait for a key.
 */
#include "reports/print_report.h"

#include <iostream>
#include <vector>

#include "reports/events.h"
#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// 71 characters in all: four blanks and 67 signs.
const std::string kRule = "    " + std::string(67, '=');

// A text filled up with blanks to width; a longer text is kept whole.
std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

}  // namespace

// From the mm-dd-yyyy system date.
std::string reportDateText(device::Device& dev) {
  // "03-09-2024" becomes "09-03-24". The text must have its full ten characters: substr throws
  // when the start lies beyond the end.
  const std::string d = dev.systemDate();
  return d.substr(3, 2) + "-" + d.substr(0, 2) + "-" + d.substr(8, 2);
}

// The job begins with the object itself. report_ keeps its own copy of the name, because a failure
// may have to be traced long after the caller's view was passed in.
ReportPrint::ReportPrint(device::Device& dev, std::string_view report, bool slips)
    : dev_(dev), job_(dev, report, slips), report_(report) {}

// Only the first failure gets past the first line, so the teacher sees one message a job. The
// reason is taken from the printer at that moment.
void ReportPrint::check(device::PrintStatus status) {
  if (status == device::PrintStatus::Sent || failed_) return;
  failed_ = true;
  tracePrintFailed(dev_, report_);
  showPrintFailure(dev_, dev_.printer().failure(), dev_.printer().failureText());
}

// The test comes before the device call, here and in the other send functions, so nothing reaches
// the printer after a failure. A caller may therefore send several lines and ask failed() once.
void ReportPrint::text(std::string_view cp437) {
  if (!failed_) check(dev_.printerText(cp437));
}

void ReportPrint::number(double value) {
  if (!failed_) check(dev_.printerNumber(value));
}

void ReportPrint::tab(int column) {
  if (!failed_) check(dev_.printerTab(column));
}

void ReportPrint::newLine() {
  if (!failed_) check(dev_.printerNewLine());
}

void ReportPrint::formFeed() {
  if (!failed_) check(dev_.printerFormFeed());
}

void ReportPrint::picture(const device::Picture& picture) {
  if (!failed_) check(dev_.printerPicture(picture));
}

// A second call does nothing. The job is ended even when a send failed earlier, but then no
// further message follows, as check has already shown it.
void ReportPrint::finish() {
  if (finished_) return;
  finished_ = true;
  const device::PrintOutcome outcome = job_.end();
  if (failed_) return;
  if (!outcome.ok()) {
    // Storing or queueing the job failed at its end: nothing of it stays, and the teacher hears
    // of it as of any other printer failure.
    check(outcome.status);
    return;
  }
  // The two notices are independent, and each waits for its own key.
  if (!outcome.file.empty()) showPdfPlace(dev_, outcome.file);
  if (outcome.queuePaused) showQueuePaused(dev_);
}

std::string printFaultText(device::PrintFault fault) {
  using device::PrintFault;
  // An unknown fault, or a value outside the list, falls through to the empty text.
  switch (fault) {
    case PrintFault::noPrinter: return "Er is geen printer ingesteld.";
    case PrintFault::noServer: return "De printservice (CUPS) draait niet.";
    case PrintFault::noDefaultPrinter: return "Er is geen standaardprinter ingesteld.";
    case PrintFault::noQueue: return "De gekozen printer bestaat niet.";
    case PrintFault::queueRefuses: return "De printer neemt geen opdrachten aan.";
    case PrintFault::notWritable: return "De map of het bestand is niet schrijfbaar.";
    case PrintFault::diskFull: return "De schijf is vol.";
    case PrintFault::unknown: break;
  }
  return "";
}

void showPrintFailure(device::Device& dev, device::PrintFault fault, std::string_view detail) {
  auto& s = dev.screen();
  // The full reason goes out before the screen waits for a key, so it can be read while the
  // message still stands.
  if (!detail.empty()) std::cerr << "tovertal: printing failed: " << detail << "\n";
  drawBackdrop(dev, 2);
  textAt(s, 10, 25, "Om wat voor reden dan ook");
  textAt(s, 12, 25, "lukt het printen niet.");
  // Row 13 gets the short reason, which is an empty text when the fault is unknown.
  s.setColor(1);
  textToEdge(s, 13, 25, printFaultText(fault));
  s.setColor(4);
  textAt(s, 15, 25, "De printopdracht vervalt.");
  s.setColor(15);
  pressAnyKey(dev);
  clearInnerArea(s);
}

void showQueuePaused(device::Device& dev) {
  auto& s = dev.screen();
  drawBackdrop(dev, 2);
  s.setColor(15);
  textAt(s, 10, 20, "De printer staat stil (gepauzeerd).");
  textAt(s, 12, 20, "De afdruk wacht in de wachtrij en komt");
  textAt(s, 13, 20, "zodra de printer weer verder gaat.");
  pressAnyKey(dev);
  clearInnerArea(s);
}

void showPdfPlace(device::Device& dev, const std::filesystem::path& file) {
  constexpr std::size_t kWidth = 56;
  auto& s = dev.screen();
  drawBackdrop(dev, 2);
  s.setColor(15);
  textAt(s, 8, 12, "De afdruk is klaar. Het PDF-bestand heet");
  s.setColor(11);
  // The path is UTF-8 and the screen takes CP437, so it is converted before it is split into lines
  // of at most 56 characters.
  const std::vector<std::string> name =
      text::pathLines(text::utf8ToCp437(file.filename().string()), kWidth);
  // Only the first line of a long file name is shown. The test for an empty list is needed because
  // front() on an empty vector is undefined.
  textAt(s, 10, 12, name.empty() ? std::string() : name.front());
  s.setColor(15);
  textAt(s, 12, 12, "en staat in de map");
  s.setColor(11);
  // Rows 14 to 19 hold six lines.
  const std::vector<std::string> folder =
      text::pathLines(text::utf8ToCp437(file.parent_path().string()), kWidth, 6);
  for (std::size_t i = 0; i < folder.size(); ++i)
    textAt(s, 14 + static_cast<int>(i), 12, folder[i]);
  s.setColor(15);
  pressAnyKey(dev);
  clearInnerArea(s);
}

// Failure is tested after the first line and at the very end only; in between, a failed print
// ignores what is sent. For the frequencies kind, name and fromText are not used.
bool printReportHeader(device::Device& dev, ReportPrint& print, const ReportSettings& settings,
                       HeaderKind kind, std::string_view name, std::string_view fromText) {
  const std::string today = reportDateText(dev);
  // A long pupil's name is printed whole: the line has room for the longest full name.
  const std::string name25 = padded(name, 25);
  // Unlike the name, the school is cut as well as filled: 10 characters become 25 and 30 also
  // become 25.
  const std::string school25 = padded(settings.schoolName, 25).substr(0, 25);
  ReportPrint& p = print;

  p.text("  ");  // the test line: a printer that is not there fails here
  p.newLine();
  if (p.failed()) return false;
  if (kind != HeaderKind::frequencies) {
    p.text("\n");
    p.tab(18);
    p.text("REKENPROGRAMMA - TOVERTAL");
    p.newLine();
    p.text("\n");
    p.tab(18);
    p.text(school25);
    p.newLine();
    p.text("\n");
    p.tab(18);
    // A turn note is about today and carries one date; the other kinds with a title block give the
    // period up to today.
    if (kind == HeaderKind::turnNote)
      p.text("Datum: " + today + "\n");
    else
      p.text("Periode: " + std::string(fromText) + " tot " + today + "\n");
  }
  switch (kind) {
    case HeaderKind::turnNote:
      p.text(kRule);
      p.newLine();
      p.text("\n\n\n");
      p.newLine();
      p.tab(10);
      // The greeting takes the name as it came, without the blanks that fill name25.
      p.text("Hallo, " + std::string(name));
      p.newLine();
      p.text("\n");
      p.newLine();
      p.tab(10);
      p.text("Dit zijn de spelletjes, die je hebt gespeeld.");
      p.newLine();
      p.tab(10);
      p.text("1 is het laagste nivo en 8 is het hoogste nivo.");
      p.newLine();
      p.tab(10);
      p.text("De score laat zien hoeveel sommen je in een keer goed had.");
      p.newLine();
      p.text("\n\n");
      p.newLine();
      break;
    case HeaderKind::pupilScores:
    case HeaderKind::groupScores:
    case HeaderKind::groupAverages:
      // Three kinds share this line and the rule under it; only the wording before the name
      // differs between a pupil and a group.
      p.tab(17);
      p.text((kind == HeaderKind::pupilScores ? "Spelresultaten van: " : "Spelresultaten van groep: ") +
             name25);
      p.newLine();
      p.text("\n" + kRule + "\n");
      p.newLine();
      // The two score lists end here; only the group averages go on to the legend and the column
      // heading.
      if (kind != HeaderKind::groupAverages) break;
      p.tab(9);
      p.text("F = Frequentie van spelen  :    G = Gemiddelde spelnivo");
      p.newLine();
      p.tab(9);
      p.text("N = Hoogste spelnivo       :    S = Hoogste score");
      p.newLine();
      p.text("\n" + kRule);
      p.newLine();
      p.text("\n");
      p.tab(38);
      // averagePages prints its figures under this heading from tab 12, so a change of columns
      // here needs one there too.
      p.text("F    G    N    S");
      p.newLine();
      break;
    case HeaderKind::frequencies:
      p.text("\n" + kRule);
      p.newLine();
      p.text("          Frequenties, Hoogste scores en gemiddeld niveau's");
      p.newLine();
      p.text(kRule);
      p.newLine();
      p.text("\n");
      p.tab(30);
      p.text("F   H   G" + text::spaces(26) + "F   H   G");
      p.newLine();
      break;
  }
  // Also covers every send since the first test, because a failure once set stays set.
  return !p.failed();
}

}  // namespace tov
