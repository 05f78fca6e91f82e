#include "reports/turn_notes.h"

#include <optional>
#include <vector>

#include "data/date_code.h"
#include "games/catalogue.h"
#include "reports/events.h"
#include "reports/print_report.h"
#include "reports/report_files.h"
#include "reports/report_group.h"
#include "reports/score_listings.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// A child of the group who played today, with today's results in the order played.
struct Note {
  const PupilRecord* pupil = nullptr;
  std::vector<const ResultRecord*> games;
};

// Where the next name goes on the screen: two columns of eleven names, then the first again.
struct NamePosition {
  int row = 8, column = 10;
  void next() {
    if (++row > 18) {
      row = 8;
      column += 30;
      if (column == 70) column = 10;
    }
  }
};

void printNote(ReportPrint& p, const Note& note) {
  for (const ResultRecord* result : note.games) {
    const int g = result->gameNumber;
    p.tab(10);
    p.text(gameTitles[g].substr(4));
    if (g == games::l || g == games::z) {
      p.text(text::spaces(9));
    } else {
      p.text(" nivo ");
      p.number(result->level);
    }
    p.text("  score ");
    p.number(result->score);
    switch (resultMark(result->level, result->score)) {
      case ResultMark::good: p.text("  Goed gedaan"); break;
      case ResultMark::many: p.text("  Veel gedaan"); break;
      case ResultMark::none: break;
    }
    p.newLine();
  }
  p.text("\n\n");
  p.tab(40);
  p.text("Tot de volgende keer");
  p.newLine();
  p.text("\n");
  p.tab(46);
  p.text("Groetjes");
  p.newLine();
  p.text("\n");
  p.tab(46);
  p.text("Bolle de Aap");
  p.formFeed();
  p.newLine();
}

// Today's notes of the group, in the order of each child's first game today. A result counts
// when it is dated today and names a game.
std::vector<Note> todaysNotes(const std::vector<PupilRecord>& pupils,
                              const std::vector<ResultRecord>& results, std::size_t first,
                              std::int16_t groupNumber, int today) {
  std::vector<int> slot(1 << 16, -1);  // by pupil number: the note, once the child has one
  std::vector<bool> member(1 << 16, false);
  std::vector<const PupilRecord*> record(1 << 16, nullptr);
  for (const PupilRecord& p : pupils) {
    const auto n = static_cast<std::uint16_t>(p.pupilNumber);
    if (p.groupNumber != groupNumber || member[n]) continue;
    member[n] = true;
    record[n] = &p;
  }
  std::vector<Note> notes;
  for (std::size_t i = first; i < results.size(); ++i) {
    const ResultRecord& r = results[i];
    const auto n = static_cast<std::uint16_t>(r.pupilNumber);
    if (!member[n] || r.dateCode != today || !isGame(r.gameNumber)) continue;
    if (slot[n] < 0) {
      slot[n] = static_cast<int>(notes.size());
      notes.push_back({record[n], {}});
    }
    notes[static_cast<std::size_t>(slot[n])].games.push_back(&r);
  }
  return notes;
}

}  // namespace

void printTurnNotes(const ReportContext& r) {
  device::Device& dev = r.dev;
  auto& s = dev.screen();
  traceReport(dev, "turnNotes", true);
  // Stamped as the results are: a clock before 1990 counts as 1990.
  const int today = encodeDateCode(dev.systemDate());
  const std::optional<ReportGroup> group = chooseReportGroup(dev, r.data, GroupReport::turnNotes);
  if (!group) return;
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 5, 25, "Zorg steeds voor nieuw papier !");
  s.setColor(15);
  textAt(s, 7, 10, "Ik maak briefjes voor: ");
  showPleaseWait(s);
  std::vector<ResultRecord> results;
  std::vector<PupilRecord> pupils;
  if (!readForReport(dev, r.data, "turnNotes", results)) return;
  std::size_t first = 0;
  while (first < results.size() && results[first].dateCode != today) ++first;
  std::vector<Note> notes;
  if (first < results.size()) {
    if (!readForReport(dev, r.data, "turnNotes", pupils)) return;
    notes = todaysNotes(pupils, results, first, group->groupNumber, today);
  }
  // Also when only other groups played today: the teacher is told why nothing is printed.
  if (notes.empty()) {
    traceNothingFound(dev, "turnNotes");
    s.setColor(15);
    textAt(s, 16, 23, "Geen scores van vandaag gevonden.");
    pressAnyKey(dev);
    filledBox(s, 87, 180, 1188, 1180, 7);
    return;
  }

  // Notes are cut out and handed to the children: on A4 they share the sheets.
  ReportPrint print(dev, "beurtbriefjes", true);
  NamePosition at;
  for (const Note& note : notes) {
    PupilRecord p = *note.pupil;
    const std::string fullName =
        joinFullName(s, 1, p.firstName, p.surnamePrefix, p.surname, at.row, at.column);
    at.next();
    if (!printReportHeader(dev, print, r.settings, HeaderKind::turnNote, fullName, {})) break;
    printNote(print, note);
    if (print.failed()) break;
    traceTurnNote(dev, p.pupilNumber, static_cast<int>(note.games.size()));
  }
  print.finish();
}

}  // namespace tov
