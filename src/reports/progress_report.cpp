/*
 * Turns the progress of groups into pages of charts, either as a print job chosen on the screen or
 * as one PDF file from the command line. Both ways read the records, reduce them per group with
 * groupProgress and draw them with progressPicture. The screen way handles one group and asks for
 * it and the period; the command line way takes both from its job and can join the pages of
 * several groups. Groups without results in the period add no pages.
 */
#include "reports/progress_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>
#include <vector>

#include "data/data_files.h"
#include "device/print_module.h"
#include "reports/events.h"
#include "reports/print_report.h"
#include "reports/progress_charts.h"
#include "reports/report_files.h"
#include "reports/report_group.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr char kReport[] = "progressCharts";

// The notice for a printer that takes characters only; waits for a key.
void showPicturesNeedPdf(device::Device& dev) {
  auto& s = dev.screen();
  drawBackdrop(dev, 2);
  s.setColor(15);
  textAt(s, 10, 20, "Grafieken kunnen alleen naar een PDF-map");
  textAt(s, 12, 20, "of naar een CUPS-printer.");
  s.setColor(4);
  textAt(s, 15, 20, "De printopdracht vervalt.");
  s.setColor(15);
  pressAnyKey(dev);
  clearInnerArea(s);
}

// The remainders keep each field to two digits: day 1, month 9, year 2025 gives "01-09-25", which
// fits the buffer.
std::string dayText(const device::DateTime& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", d.day % 100, d.month % 100, d.year % 100);
  return text;
}

// Only the letters a to z change; accented code page 437 bytes stay as they are and so must match
// exactly.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The bytes to FILE under a hidden name beside it, renamed when whole.
bool writeWhole(const std::string& file, const std::string& bytes, std::string& error) {
  const std::filesystem::path target = file;
  // The part file stands in the target's own directory, so the rename below stays within one file
  // system. mkostemp fills in the XXXXXX in place, after which part holds the real name.
  std::string part = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(part.data(), O_CLOEXEC);  // made for the owner alone
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // write may take fewer bytes than offered, so the loop goes on from done; an interrupted call is
  // simply repeated.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so one is set here to give the message below a reason.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The bytes are forced to disk before the rename, so that the final name does not come to stand
  // for unwritten contents.
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  // The reason is taken before close, which may change errno; a failing close is reported only
  // when nothing failed earlier.
  error = ok ? "" : std::strerror(errno);
  if (::close(fd) != 0 && ok) error = std::strerror(errno);
  if (error.empty() && std::rename(part.c_str(), file.c_str()) != 0) error = std::strerror(errno);
  if (error.empty()) return true;
  ::unlink(part.c_str());
  return false;
}

}  // namespace

void printProgressCharts(const ReportContext& r) {
  device::Device& dev = r.dev;
  auto& s = dev.screen();
  traceReport(dev, kReport, true);
  // Asked before any dialog, so that nobody chooses a group and a period for a job the printer
  // cannot take.
  if (!dev.printer().takesPictures()) {
    showPicturesNeedPdf(dev);
    return;
  }
  const std::optional<ReportGroup> group = chooseReportGroup(dev, r.data, GroupReport::progressCharts);
  if (!group) return;
  const ReportPeriod period = r.dialogs.askPeriod(group->groupName);
  if (period.fromCode == 0) return;
  showPleaseWait(s);
  std::vector<PupilRecord> pupils;
  std::vector<ResultRecord> results;
  if (!readForReport(dev, r.data, kReport, pupils) || !readForReport(dev, r.data, kReport, results))
    return;
  const GroupProgress progress = groupProgress(pupils, results, *group, period.fromCode);
  filledBox(s, 87, 180, 1188, 1180, 7);
  if (!progress.found) {
    showNothingFound(dev, kReport, true);
    return;
  }
  s.setColor(14);
  textAt(s, 10, 20, "Grafieken van de voortgang van groep: ");
  s.setColor(11);
  s.printText(group->groupName);
  s.setColor(15);
  showPleaseWait(s);
  ReportPrint print(dev, "voortgang");
  print.picture(progressPicture(progress, {r.settings.schoolName, period.fromText, reportDateText(dev)}));
  print.finish();
  if (!print.failed()) drawBackdrop(dev, 2);
}

int exportProgressPdf(const ProgressExport& job, std::ostream& messages) {
  const DataDirectory where{job.dataDir, {}};
  const auto groups = readRecords<GroupRecord>(where);
  const auto pupils = readRecords<PupilRecord>(where);
  const auto results = readRecords<ResultRecord>(where);
  for (const DataStatus* status : {&groups.status, &pupils.status, &results.status})
    if (!status->ok()) {
      messages << "tovertal: cannot read " << status->fileName << " " << status->detail << "\n";
      return 1;
    }
  // Group names are stored in code page 437, so the UTF-8 argument is converted before the
  // comparison.
  const std::string wanted = upper(text::utf8ToCp437(job.group));
  const ChartHeading heading{job.school, job.fromText, dayText(job.today)};
  device::Picture picture;
  bool named = false;
  for (const GroupRecord& g : groups.records) {
    std::string name = g.groupName;
    trimTrailingBlanks(name);
    // With blanks trimmed and both sides in capitals, "3a" finds a stored "3A  ". An empty
    // job.group lets every group through, and groups sharing a name all count.
    if (!job.group.empty() && upper(name) != wanted) continue;
    // Set before the results are looked at: a group that exists but has no results ends with
    // status 0, not 2.
    named = true;
    const GroupProgress progress =
        groupProgress(pupils.records, results.records, ReportGroup{g.groupNumber, name, g.gameMenu}, job.fromCode);
    if (!progress.found) continue;
    // The loop binds to a member of the temporary picture, which keeps it alive until the loop
    // ends, so its pages can be moved out.
    for (auto& page : progressPicture(progress, heading).pages) picture.pages.push_back(std::move(page));
  }
  if (!job.group.empty() && !named) {
    messages << "tovertal: there is no group " << job.group << "\n";
    return 2;
  }
  // Leaves before writeWhole, so a file already under that name stays untouched.
  if (picture.pages.empty()) {
    messages << "Geen scores gevonden.\n";
    return 0;
  }
  std::string pdf, error;
  if (!device::picturePdf(picture, "Tovertal: voortgang", pdf, error) || !writeWhole(job.file, pdf, error)) {
    messages << "tovertal: cannot write " << job.file << ": " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace tov
