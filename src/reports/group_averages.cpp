/*
 * Totals one group's results per game in a single pass and shows them as a table on the screen
 * and, if asked, on paper. listGroupAverages asks for the period, reads pupils and results, and
 * marks the group's pupils in a table by pupil number, which groupTotals uses to pick the results
 * that count. averagePages then walks the games once and writes each to both screen and printer. A
 * print job is begun only after a result was found, and a print failure ends the screen table too.
 */
#include "reports/group_averages.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "games/catalogue.h"
#include "reports/events.h"
#include "reports/print_report.h"
#include "reports/report_files.h"
#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

bool pointGame(int g) { return !gameHasLevels(g); }

// A number ending `width` characters on, after at least one blank: the printed columns stay in
// line up to the width's digits.
std::string rightAligned(int n, std::size_t width) {
  // 12 in width 4 gives two blanks and "12"; 12345 in width 5 still gets one blank and so runs to
  // six characters.
  const std::string digits = std::to_string(n);
  return text::spaces(static_cast<int>(width > digits.size() ? width - digits.size() : 1)) + digits;
}

void text(device::Screen& s, int colour, std::string_view t) {
  s.setColor(colour);
  s.printText(t);
}

// A null print means screen only. The early returns skip the beep and the key wait, because the
// failure message has by then taken over the screen and waited for a key itself.
void averagePages(const ReportContext& r, const ReportGroup& group, const GroupTotals& totals,
                  const ReportPeriod& period, ReportPrint* print) {
  device::Device& dev = r.dev;
  auto& s = dev.screen();
  drawListScreen(s, 270);
  s.moveCursor(2, 7);
  text(s, 14, "F");
  text(s, 8, "requentie van spelen, het ");
  text(s, 14, "G");
  text(s, 8, "emiddelde spelnivo, het hoogste spel");
  text(s, 14, "N");
  text(s, 8, "ivo ");
  s.moveCursor(4, 7);
  text(s, 8, "en de hoogste ");
  text(s, 14, "S");
  text(s, 8, "core van groep: ");
  text(s, 11, group.groupName);
  s.setColor(14);
  textAt(s, 8, 25, "F   G   N   S" + text::spaces(25) + "F   G   N   S");
  showPleaseWait(s);
  s.setColor(15);
  if (print && !printReportHeader(dev, *print, r.settings, HeaderKind::groupAverages,
                                  group.groupName, period.fromText))
    return;

  // Rows 9 to 21 hold 13 games; game 14 starts again at row 9, in column 40.
  int row = 9, column = 2;
  for (int g = 1; g <= numberOfGames; ++g) {
    const GameTotals& t = totals[g];
    const int mean = t.meanLevel();
    const std::string title22(gameTitles[g].substr(3));
    textAt(s, row, column, title22 + text::numberText(t.count));
    if (!pointGame(g)) {
      textAt(s, row, column + 26, text::numberText(mean));
      textAt(s, row, column + 30, text::numberText(t.highest));
    }
    textAt(s, row, column + 34, text::numberText(t.best));
    if (++row > 21) {
      row = 9;
      column += 38;
    }
    if (!print) continue;
    std::string line = title22 + rightAligned(t.count, 4) + "   ";
    // A point game has no level, so seven blanks stand where the mean and the highest level would
    // be.
    if (pointGame(g))
      line += text::spaces(7);
    else
      line += text::numberText(mean) + "   " + text::numberText(t.highest);
    line += rightAligned(t.best, 5);
    if (const std::string_view judgement = levelJudgement(g, t); !judgement.empty())
      line += "    " + std::string(judgement);
    print->tab(12);
    print->text(line);
    print->newLine();
    if (print->failed()) return;
  }
  if (print) {
    print->formFeed();
    print->newLine();
    if (print->failed()) return;
  }
  dev.beep();
  pressAnyKey(dev);
  drawBackdrop(dev, 2);
}

}  // namespace

// nearbyint in the default rounding mode gives 2 for 2.5 and 6 for 6.5, so the first is still
// judged too hard and the second not yet too easy.
int GameTotals::meanLevel() const { return static_cast<int>(std::nearbyint(mean)); }

bool gameHasLevels(int game) { return game != games::l && game != games::z; }

GroupTotals groupTotals(const std::vector<bool>& member, const std::vector<ResultRecord>& results,
                        int fromCode, bool& found) {
  GroupTotals totals{};
  found = false;
  for (const ResultRecord& result : results) {
    // The cast turns a negative pupil number into an index in the upper half (-1 becomes 65535),
    // which is why member needs all 65,536 entries. isGame must pass before gameNumber is used as
    // an index below.
    if (!member[static_cast<std::uint16_t>(result.pupilNumber)] || result.dateCode < fromCode ||
        !isGame(result.gameNumber))
      continue;
    GameTotals& t = totals[result.gameNumber];
    t.count += 1;
    // count is raised first, so the division is never by zero. Levels 2, 5 and 5 give means of 2,
    // 3.5 and 4.
    t.mean += (static_cast<float>(result.level) - t.mean) / static_cast<float>(t.count);
    if (result.level > t.highest) t.highest = result.level;
    if (result.score > t.best) t.best = result.score;
    found = true;
  }
  return totals;
}

std::string_view levelJudgement(int game, const GameTotals& totals) {
  if (!gameHasLevels(game)) return {};
  const int mean = totals.meanLevel();
  // A game nobody played has mean 0 and gets no judgement. The group grid in the progress charts
  // compares with this exact wording to choose its mark, so change both together.
  if (mean > 0 && mean < 3) return "te moeilijk";
  if (mean > 6) return "te makkelijk";
  return {};
}

void listGroupAverages(const ReportContext& r, const ReportGroup& group, bool printed) {
  device::Device& dev = r.dev;
  auto& s = dev.screen();
  traceReport(dev, "groupAverages", printed);
  const ReportPeriod period = r.dialogs.askPeriod(group.groupName);
  // A start code of 0 ends the report before any data is read.
  if (period.fromCode == 0) return;
  showPleaseWait(s);
  std::vector<PupilRecord> pupils;
  std::vector<ResultRecord> results;
  if (!readForReport(dev, r.data, "groupAverages", pupils) ||
      !readForReport(dev, r.data, "groupAverages", results))
    return;
  std::vector<bool> member(1 << 16, false);
  for (const PupilRecord& p : pupils)
    if (p.groupNumber == group.groupNumber) member[static_cast<std::uint16_t>(p.pupilNumber)] = true;
  bool found = false;
  const GroupTotals totals = groupTotals(member, results, period.fromCode, found);
  if (!found) {
    filledBox(s, 87, 180, 1188, 1180, 7);
    showNothingFound(dev, "groupAverages", true);
    return;
  }
  // The job exists only when printing was asked for; otherwise averagePages gets a null pointer.
  std::optional<ReportPrint> print;
  if (printed) print.emplace(dev, "groepsoverzicht");
  averagePages(r, group, totals, period, print ? &*print : nullptr);
  // Comes after the key wait in averagePages, since finish may put its own messages on the screen.
  // It is also called after a failure, to end the job.
  if (print) print->finish();
}

}  // namespace tov
