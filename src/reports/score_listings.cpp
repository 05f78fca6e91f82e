#include "reports/score_listings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "data/date_code.h"
#include "games/catalogue.h"
#include "reports/events.h"
#include "reports/print_report.h"
#include "reports/report_files.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The results of one pupil, game by game in record order.
using GameLists = std::array<std::vector<const ResultRecord*>, numberOfGames + 1>;

// The game test also protects what follows: the number is used as an index into the lists per game
// and the titles.
bool inPeriod(const ResultRecord& r, int fromCode) {
  return r.dateCode >= fromCode && isGame(r.gameNumber);
}

bool anyResult(const GameLists& lists) {
  for (const auto& list : lists)
    if (!list.empty()) return true;
  return false;
}

// Puts text into line from a column (counting from 1), in place; the line never grows.
void putAt(std::string& line, int column, std::string_view text) {
  // Characters past the end are dropped: in a line of 74, three characters put at column 73 leave
  // only the first two.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(column - 1) + i;
    if (at < line.size()) line[at] = text[i];
  }
}

// A running mean of single precision rounded to the nearest level, a half to the even one.
int roundedMean(float mean) { return static_cast<int>(std::nearbyint(mean)); }

void showResultLine(device::Screen& s, int row, const ResultLine& line) {
  textAt(s, row, 7, line.text);
  textAt(s, row, 57, line.levelText);
}

// The wait at a full page of the group listing; false when the teacher stops with S.
bool groupPageWait(device::Device& dev, bool beep) {
  auto& s = dev.screen();
  if (beep) dev.beep();
  // Wipes the prompt row first, so that nothing of an earlier message shows beside the new one.
  textAt(s, 23, 10, text::spaces(50));
  s.setColor(14);
  textAt(s, 23, 33, "DRUK EEN TOETS  (S = stoppen)");
  const char key = keyFromSet(dev, "");
  s.setColor(15);
  return key != 'S';
}

void clearListArea(device::Screen& s) { filledBox(s, 87, 285, 1188, 1180, 7); }

// ---------------------------------------------------------------- one pupil

struct PupilTotals {
  std::array<int, numberOfGames + 1> count{};    // F
  std::array<int, numberOfGames + 1> highest{};  // H: the best score as shown
  std::array<int, numberOfGames + 1> best{};     // H on paper: the best whole score
  std::array<float, numberOfGames + 1> mean{};   // G
};

void pupilScorePages(const ReportContext& r, const std::string& fullName, const GameLists& lists,
                     const ReportPeriod& period, ReportPrint* print) {
  device::Device& dev = r.dev;
  auto& s = dev.screen();
  if (print && !printReportHeader(dev, *print, r.settings, HeaderKind::pupilScores, fullName,
                                  period.fromText))
    return;
  showPleaseWait(s);
  s.setColor(15);
  PupilTotals t;
  int row = 7;
  for (int g = 1; g <= numberOfGames; ++g) {
    for (const ResultRecord* result : lists[g]) {
      t.count[g] += 1;
      t.mean[g] += (static_cast<float>(result->level) - t.mean[g]) / static_cast<float>(t.count[g]);
      const ResultLine line = resultLine(*result);
      if (line.scoreValue > t.highest[g]) t.highest[g] = line.scoreValue;
      t.best[g] = std::max<int>(t.best[g], result->score);
      // A page is turned only for a line that no longer fits, so no page comes up empty.
      if (row > 21) {
        if (!print) {
          dev.beep();
          pressAnyKey(dev);
          s.setColor(15);
        }
        clearListArea(s);
        row = 7;
      }
      showResultLine(s, row++, line);
      if (print) {
        print->text(line.printed);
        print->newLine();
        if (print->failed()) return;
      }
    }
  }
  if (!print) {
    dev.beep();
    pressAnyKey(dev);
  }

  // The summary: games 1 to 13 on the left, 14 to 25 on the right.
  drawListScreen(s, 270);
  s.setColor(14);
  textAt(s, 4, 4, "FREQUENTIE, HOOGSTE SCORES en GEM.NIVO's van: ");
  s.setColor(11);
  // A long name ends at the edge of the screen rather than running on over the next row.
  s.printText(std::string_view(fullName).substr(
      0, static_cast<std::size_t>(std::max(0, device::kTextColumns + 1 - s.cursorColumn()))));
  s.setColor(8);
  textAt(s, 7, 30, "F   H   G" + text::spaces(26) + "F   H   G");
  s.setColor(15);
  if (print && !printReportHeader(dev, *print, r.settings, HeaderKind::frequencies, fullName,
                                  period.fromText))
    return;
  // F and H of up to three digits fit their columns (a score of 100 or more only on paper).
  const auto summaryLines = [&](const std::array<int, numberOfGames + 1>& highest) {
    std::array<std::string, 13> lines;
    lines.fill(text::spaces(74));
    for (int g = 1; g <= numberOfGames; ++g) {
      const int index = (g - 1) % 13;
      const int column = g <= 13 ? 5 : 40;
      std::string& line = lines[index];
      putAt(line, column, gameTitles[g].substr(3));
      putAt(line, column + 23, text::numberText(t.count[g]));
      putAt(line, column + 27, text::numberText(highest[g]));
      if (g != games::l && g != games::z)
        putAt(line, column + 31, text::numberText(roundedMean(t.mean[g])));
    }
    return lines;
  };
  const std::array<std::string, 13> lines = summaryLines(t.highest);
  for (std::size_t i = 0; i < lines.size(); ++i)
    textAt(s, 8 + static_cast<int>(i), 2, lines[i]);
  if (print) {
    for (const std::string& line : summaryLines(t.best)) {
      print->text(line);
      print->newLine();
    }
    print->formFeed();
    print->newLine();
    if (print->failed()) return;
    dev.beep();
  } else {
    dev.beep();
    pressAnyKey(dev);
  }
  drawBackdrop(dev, 2);
}

// ---------------------------------------------------------------- a group

void groupScorePages(const ReportContext& r, const ReportGroup& group,
                     const std::vector<PupilRecord>& pupils,
                     const std::vector<ResultRecord>& results, const ReportPeriod& period,
                     ReportPrint* print) {
  device::Device& dev = r.dev;
  auto& s = dev.screen();
  if (print && !printReportHeader(dev, *print, r.settings, HeaderKind::groupScores,
                                  group.groupName, period.fromText))
    return;
  // The results of the period by pupil number, gathered in one pass over the file.
  std::vector<int> slot(1 << 16, -1);  // by pupil number: where the member's results go
  std::vector<std::vector<const ResultRecord*>> byMember;
  for (const PupilRecord& p : pupils) {
    int& at = slot[static_cast<std::uint16_t>(p.pupilNumber)];
    if (p.groupNumber != group.groupNumber || at >= 0) continue;
    at = static_cast<int>(byMember.size());
    byMember.emplace_back();
  }
  for (const ResultRecord& result : results) {
    const int at = slot[static_cast<std::uint16_t>(result.pupilNumber)];
    if (at >= 0 && inPeriod(result, period.fromCode)) byMember[at].push_back(&result);
  }

  int row = 7;
  int pageState = 0;  // 0 nothing shown yet, 1 on the screen, 3 printed: no wait between pupils
  std::size_t shownName = 0;  // the length of the name on the screen
  for (const PupilRecord& pupil : pupils) {
    if (pupil.groupNumber != group.groupNumber) continue;
    GameLists lists;
    for (const ResultRecord* result : byMember[slot[static_cast<std::uint16_t>(pupil.pupilNumber)]])
      lists[result->gameNumber].push_back(result);
    if (!anyResult(lists)) continue;
    if (pageState == 1) {
      if (!groupPageWait(dev, true)) return;
    } else {
      pageState = print ? 3 : 1;
    }
    clearListArea(s);
    row = 7;
    PupilRecord p = pupil;
    // joinFullName blanks 30 columns; a longer name before this one needs more.
    if (shownName > 30) textAt(s, 5, 10, text::spaces(static_cast<int>(shownName)));
    const std::string fullName = joinFullName(s, 1, p.firstName, p.surnamePrefix, p.surname, 5, 10);
    shownName = fullName.size();
    if (print) {
      // The blank line, the name and the first of its lines: a name is never left alone at the
      // foot of a page.
      if (!print->roomFor(3)) print->formFeed();
      print->newLine();
      print->text("    " + fullName);
      print->newLine();
      if (print->failed()) return;
    }
    showPleaseWait(s);
    s.setColor(15);
    for (int g = 1; g <= numberOfGames; ++g) {
      for (const ResultRecord* result : lists[g]) {
        // A page is turned only for a line that no longer fits, so no page comes up empty.
        if (row > 21) {
          if (!groupPageWait(dev, !print)) return;
          clearListArea(s);
          row = 7;
        }
        const ResultLine line = resultLine(*result);
        showResultLine(s, row++, line);
        if (print) {
          print->text(line.printed);
          print->newLine();
          if (print->failed()) return;
        }
      }
    }
  }
  if (pageState == 0) showNothingFound(dev, "groupScores", false);
  if (print) {
    print->formFeed();
    print->newLine();
    if (print->failed()) return;
  }
  dev.beep();
  pressAnyKey(dev);
}

}  // namespace

ResultMark resultMark(int level, int score) {
  if (level > 6) return ResultMark::good;
  return score > 25 ? ResultMark::many : ResultMark::none;
}

ResultLine resultLine(const ResultRecord& result) {
  const int g = result.gameNumber;
  ResultLine line;
  const std::string scoreText = lastChars(text::numberText(result.score), 2);
  line.scoreValue = std::atoi(scoreText.c_str());
  const std::string start =
      "    " + dateCodeText(result.dateCode) + " " + std::string(gameTitles[g].substr(3)) + " - score ";
  line.text = start + scoreText;
  const std::string level = g == games::l || g == games::z ? text::spaces(9)
                                                           : "  nivo " + text::numberText(result.level);
  line.levelText = level;
  // A third digit takes one of the two blanks before the level, which stays in its column.
  line.printed = result.score > 99 ? start + std::to_string(result.score) + level.substr(1) : line.text + level;
  switch (resultMark(result.level, line.scoreValue)) {
    case ResultMark::good: line.levelText += "  Goed"; break;
    case ResultMark::many: line.levelText += "  Veel"; break;
    case ResultMark::none: break;
  }
  switch (resultMark(result.level, result.score)) {
    case ResultMark::good: line.printed += "  Goed gedaan"; break;
    case ResultMark::many: line.printed += "  Veel goed"; break;
    case ResultMark::none: break;
  }
  return line;
}

void listPupilScores(const ReportContext& r, bool printed) {
  device::Device& dev = r.dev;
  auto& s = dev.screen();
  traceReport(dev, "pupilScores", printed);
  filledBox(s, 87, 180, 1188, 1180, 7);
  const std::optional<RecordNumber> found = r.dialogs.findPupil();
  if (!found) return;
  std::vector<PupilRecord> pupils;
  if (!readForReport(dev, r.data, "pupilScores", pupils)) return;
  // Record numbers count from 1, so number 1 is element 0. The file is read after the choice was
  // made, hence the test that the number still falls within it.
  if (*found < 1 || *found > static_cast<RecordNumber>(pupils.size())) return;
  PupilRecord pupil = pupils[static_cast<std::size_t>(*found - 1)];
  const std::string fullName =
      joinFullName(s, 0, pupil.firstName, pupil.surnamePrefix, pupil.surname, 1, 1);
  const ReportPeriod period = r.dialogs.askPeriod(fullName);
  if (period.fromCode == 0) return;

  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 5, 12, "TOTAAL SCORE-OVERZICHT VAN: ");
  s.setColor(11);
  s.printText(fullName);
  s.setColor(15);
  textAt(s, 22, 10, text::spaces(60));
  showPleaseWait(s);
  std::vector<ResultRecord> results;
  if (!readForReport(dev, r.data, "pupilScores", results)) return;
  // Holds pointers into results, which must not be changed or go out of scope while the pages are
  // shown.
  GameLists lists;
  for (const ResultRecord& result : results)
    if (result.pupilNumber == pupil.pupilNumber && inPeriod(result, period.fromCode))
      lists[result.gameNumber].push_back(&result);
  if (!anyResult(lists)) {
    showNothingFound(dev, "pupilScores", true);
    return;
  }
  // Begun only after a result was found, so an empty listing starts no print job.
  std::optional<ReportPrint> print;
  if (printed) print.emplace(dev, "scores");
  pupilScorePages(r, fullName, lists, period, print ? &*print : nullptr);
  if (print) print->finish();
}

void listGroupScores(const ReportContext& r, const ReportGroup& group, bool printed) {
  device::Device& dev = r.dev;
  traceReport(dev, "groupScores", printed);
  const ReportPeriod period = r.dialogs.askPeriod(group.groupName);
  if (period.fromCode == 0) return;
  showPleaseWait(dev.screen());
  std::vector<PupilRecord> pupils;
  std::vector<ResultRecord> results;
  if (!readForReport(dev, r.data, "groupScores", pupils) ||
      !readForReport(dev, r.data, "groupScores", results))
    return;
  // Begun before the results have been matched to the group, so a listing that finds nothing still
  // prints its header and a form feed.
  std::optional<ReportPrint> print;
  if (printed) print.emplace(dev, "groepsscores");
  groupScorePages(r, group, pupils, results, period, print ? &*print : nullptr);
  // Ends the job after a full listing, a stop with S and a printer failure alike.
  if (print) print->finish();
}

}  // namespace tov
