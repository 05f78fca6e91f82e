/*
 * Runs one report on the test harness with the data files, printer and dialogs it needs. A test
 * builds a ReportRun with its script, writes groups, pupils and results, may choose another
 * printer, and then calls run, which hands a new ReportContext to the report. The pupil search is
 * answered from foundPupil, while the period comes from the real dialog, fed by the script's keys.
 */
#include "reports/report_fixture.h"

#include <gtest/gtest.h>

#include "teacher/system_date.h"
#include "ui/toolkit.h"

namespace tov::testing {

namespace {

std::string closed(const std::vector<std::string>& records, const std::string& end) {
  std::string bytes;
  for (const auto& r : records) bytes += r;
  return bytes + end;
}

}  // namespace

ReportRun::ReportRun(const std::string& script, const std::string& start) : h(script, start) {
  printTo("file:printer.txt");
  // The screen as the teacher's scores menu leaves it.
  resetScreen(h.ctx->screen(), 15, 7);
  drawBackdrop(*h.dev, 2);
  clearInnerArea(h.ctx->screen());
}

void ReportRun::groups(const std::vector<std::string>& records) {
  putFile(h.dir / "tovgroep.dat", closed(records, groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25)));
}

void ReportRun::pupils(const std::vector<std::string>& records) {
  putFile(h.dir / "tovll.dat", closed(records, pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0)));
}

void ReportRun::results(const std::vector<std::string>& records) {
  putFile(h.dir / "tovres.dat", closed(records, resultBytes(kEnd, 0, 0, 0, 0)));
}

void ReportRun::printTo(const std::string& destination) {
  std::string error;
  const auto chosen = device::parsePrintDestination(destination, error);
  // ASSERT_TRUE leaves this function, not the test, so after a bad name the former printer stays
  // in place.
  ASSERT_TRUE(chosen) << error;
  printTo(device::makePrintDestination(*chosen, h.dir, h.dir));
}

void ReportRun::printTo(std::unique_ptr<device::PrintDestination> destination) {
  h.dev->setPrintDestination(std::move(destination));
}

ReportContext ReportRun::context() {
  ReportDialogs dialogs;
  // The lambdas hold this, so the context must not outlive the ReportRun. foundPupil is read at
  // the moment of the search.
  dialogs.findPupil = [this] { return foundPupil; };
  dialogs.askPeriod = [this](std::string_view name) {
    const ChosenDate d = askScoreRange(*h.dev, name);
    return ReportPeriod{d.code, d.text};
  };
  return ReportContext{*h.dev, h.ctx->data, ReportSettings{schoolName}, std::move(dialogs)};
}

// ExitRequest is what a wait without a key left in the script ends in; other exceptions go on to
// the test.
bool ReportRun::run(const std::function<void(const ReportContext&)>& report) {
  try {
    report(context());
  } catch (const device::ExitRequest&) {
    return false;
  }
  return true;
}

bool ReportRun::run(char key) {
  return run([key](const ReportContext& r) { runScoreReport(r, key); });
}

int ReportRun::traced(const std::string& event) const { return h.count(event); }

std::string titleBlock(const std::string& school, const std::string& dateLine) {
  std::string school25 = school;
  // Cuts or pads: De Regenboog has 12 characters and gets 13 blanks.
  school25.resize(25, ' ');
  return "\n" + sp(16) + "REKENPROGRAMMA - TOVERTAL\r\n" + "\n" + sp(16) + school25 + "\r\n" +
         "\n" + sp(16) + dateLine + "\n";
}

}  // namespace tov::testing
