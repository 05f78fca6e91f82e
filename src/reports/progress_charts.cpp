#include "reports/progress_charts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "device/device.h"
#include "text/text.h"
#include "ui/textops.h"

namespace tov {

namespace {

using device::PicturePage;
using device::Rgb;
using Align = device::Shape::Align;

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr Rgb kGrid{200, 200, 200}, kFaint{235, 235, 235}, kMuted{90, 90, 90};
constexpr Rgb kLine{20, 40, 110};

constexpr double kMargin = 40;
constexpr double kChartsTop = 100, kChartsBottom = 770;  // the pupil page's chart area
constexpr std::size_t kGridRowsPerPage = 45;

std::string utf8(std::string_view cp437) { return text::cp437ToUtf8(cp437); }

std::string trimmedFront(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// The game's name without its letter, as the menus show it.
std::string gameName(int game) {
  std::string name(gameTitle(game).substr(4));
  trimTrailingBlanks(name);
  return name;
}

// A text cut to about so many points at a size, for names in a column of their own.
std::string fitted(const std::string& utf8Text, double points, double size) {
  const auto most = static_cast<std::size_t>(points / (size * 0.56));
  std::size_t chars = 0, at = 0;
  for (; at < utf8Text.size(); ++at) {
    if ((static_cast<unsigned char>(utf8Text[at]) & 0xC0) == 0x80) continue;
    if (++chars > most) break;
  }
  if (at >= utf8Text.size()) return utf8Text;
  std::size_t cut = at;
  do --cut;
  while (cut > 0 && (static_cast<unsigned char>(utf8Text[cut]) & 0xC0) == 0x80);
  return utf8Text.substr(0, cut) + "\u2026";
}

// The title, the period and the school at the top of a page.
void pageHeading(PicturePage& page, const std::string& title, const ChartHeading& h,
                 const std::string& subtitle) {
  const double right = page.width() - kMargin;
  // A long name is set smaller to end before the school's (bold letters are a little wider
  // than the average); only a very long one is cut.
  const double room = (right - kMargin - 150) * 0.9;
  const auto chars = static_cast<double>(std::count_if(
      title.begin(), title.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  const double size = std::clamp(room / (std::max(chars, 1.0) * 0.56), 12.0, 18.0);
  page.text(kMargin, 58, size, fitted(title, room, size), kBlack, Align::left, true);
  page.text(kMargin, 76, 9.5,
            subtitle + "Periode: " + trimmedFront(h.fromText) + " tot " + h.today, kMuted);
  std::string school = h.school;
  trimTrailingBlanks(school);
  page.text(right, 58, 9.5, school.empty() ? "Tovertal" : utf8(school), kMuted, Align::right);
  page.line(kMargin, 84, right, 84, 0.6, kGrid);
}

std::string isoWeekLabel(int week) {
  // The ISO week number: the week of the year its Thursday lies in.
  const long long thursday = 7LL * week;
  int y = 0, m = 0, d = 0;
  device::civilFromDays(thursday, y, m, d);
  return std::to_string((thursday - device::daysFromCivil(y, 1, 1)) / 7 + 1);
}

// The scale of a point game's chart: the next ten above the best score, so no dot sits on the
// edge.
int scoreScale(const std::vector<WeekPoint>& weeks) {
  int most = 0;
  for (const WeekPoint& w : weeks) most = std::max(most, w.highest);
  return (most / 10 + 1) * 10;
}

double dotRadius(int count, double most) {
  return std::min(most, 1.2 + 1.5 * std::sqrt(static_cast<double>(std::max(count, 1))));
}

// One game's chart of a pupil's page.
void drawChart(PicturePage& page, int index, int count, int game, const std::vector<WeekPoint>& weeks,
               int firstWeek, int lastWeek) {
  const ChartFrame f = chartFrame(index, count);
  const bool levels = gameHasLevels(game);
  const int scale = levels ? 8 : scoreScale(weeks);
  auto yOf = [&](double value) {
    return levels ? f.levelY(value - 0.5) : f.bottom - value / scale * (f.bottom - f.top);
  };
  // The title above the plot: the letter in bold, then the name.
  page.text(f.left - 14, f.top - 6, 8.5, std::string(1, gameLetter(game)), kBlack, Align::left, true);
  // A long title in a narrow column is set smaller, to end before the next chart's letter.
  const std::string title = gameName(game) + (levels ? "" : " (score)");
  const double room = f.right - f.left + 10;
  const double size = std::min(8.5, room / (static_cast<double>(title.size()) * 0.56));
  page.text(f.left - 2, f.top - 6, size, title, kBlack);

  // The level bands, every other one shaded, with their numbers.
  const double bandHeight = (f.bottom - f.top) / 8;
  const double labelSize = std::min(6.5, bandHeight * 0.95);
  if (levels) {
    for (int l = 1; l <= 8; ++l) {
      if (l % 2 == 0) page.rect(f.left, f.levelY(l), f.right - f.left, bandHeight, kFaint);
      if (bandHeight >= 5.5 || l == 1 || l == 8)
        page.text(f.left - 3, f.levelY(l - 0.5) + labelSize * 0.35, labelSize, std::to_string(l),
                  kMuted, Align::right);
    }
  } else {
    page.line(f.left, f.top, f.right, f.top, 0.3, kGrid);
    page.text(f.left - 3, f.top + 2.5, 6, std::to_string(scale), kMuted, Align::right);
    page.text(f.left - 3, f.bottom, 6, "0", kMuted, Align::right);
  }
  page.line(f.left, f.bottom, f.right, f.bottom, 0.5, kMuted);
  page.line(f.left, f.top, f.left, f.bottom, 0.5, kMuted);

  // The weeks along the bottom: a tick each, a number where there is room.
  const int span = lastWeek - firstWeek;
  const double inner = f.right - f.left - 12;
  const double step = span > 0 ? inner / span : 0;
  auto xOf = [&](int week) { return span > 0 ? f.left + 6 + (week - firstWeek) * step : (f.left + f.right) / 2; };
  const int labelEvery = step > 0 ? std::max(1, static_cast<int>(std::ceil(16 / step))) : 1;
  // Ticks closer than this run together: then only the numbered weeks get one.
  const bool everyWeek = step >= 4;
  for (int w = firstWeek; w <= lastWeek; ++w) {
    const bool numbered = (w - firstWeek) % labelEvery == 0;
    if (everyWeek || numbered) page.line(xOf(w), f.bottom, xOf(w), f.bottom + 2, 0.4, kMuted);
  }
  for (int w = firstWeek; w <= lastWeek; w += labelEvery)
    page.text(xOf(w), f.bottom + 8.5, 6, isoWeekLabel(w), kMuted, Align::centre);

  // The line through the weeks played, then the dots over it.
  for (std::size_t i = 1; i < weeks.size(); ++i)
    page.line(xOf(weeks[i - 1].week), yOf(weeks[i - 1].highest), xOf(weeks[i].week),
              yOf(weeks[i].highest), 1.4, kLine);
  const double most = std::clamp(step * 0.45, 2.2, std::max(2.2, std::min(6.5, bandHeight * 0.9)));
  for (const WeekPoint& w : weeks)
    page.circle(xOf(w.week), yOf(w.highest), dotRadius(w.count, most), kLine);
}

// The explanation at the foot of a pupil's page.
void pupilLegend(PicturePage& page) {
  const double y = 800;
  page.line(kMargin, y - 14, page.width() - kMargin, y - 14, 0.6, kGrid);
  page.text(kMargin, y, 8,
            "Per week het hoogste nivo (1 is het laagste, 8 het hoogste); onder de grafiek het "
            "weeknummer.",
            kMuted);
  page.text(kMargin, y + 12, 8, "Hoe groter de stip, hoe vaker het spel die week gespeeld is:", kMuted);
  double x = kMargin + 250;
  for (int n : {1, 3, 10}) {
    const double r = dotRadius(n, 6.5);
    page.circle(x + r, y + 9, r, kLine);
    const std::string label = n == 1 ? "1 keer" : std::to_string(n) + " keer";
    page.text(x + 2 * r + 3, y + 12, 8, label, kMuted);
    x += 2 * r + 42;
  }
}

// The week span of a pupil's results.
void weekSpan(const PupilProgress& p, int& first, int& last) {
  first = std::numeric_limits<int>::max();
  last = std::numeric_limits<int>::min();
  for (const auto& weeks : p.weeks)
    if (!weeks.empty()) {
      first = std::min(first, weeks.front().week);
      last = std::max(last, weeks.back().week);
    }
}

}  // namespace

bool PupilProgress::played() const {
  return std::any_of(count.begin(), count.end(), [](int c) { return c > 0; });
}

int weekOfDateCode(int code) {
  const int year = 1990 + (code >= 0 ? code / 500 : (code - 499) / 500);
  const int rest = code - (year - 1990) * 500;
  // The last day of a month is coded as day 0 of the next, as dateCodeMonth reads it.
  int month = rest % 31 == 0 ? rest / 31 - 1 : rest / 31;
  int day = rest % 31 == 0 ? 31 : rest % 31;
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, device::daysInMonth(year, month));
  const long long days = device::daysFromCivil(year, month, day);
  // 1970-01-01 was a Thursday: days + 3 counts from the Monday before it.
  return static_cast<int>(days + 3 >= 0 ? (days + 3) / 7 : (days + 3 - 6) / 7);
}

GroupProgress groupProgress(const std::vector<PupilRecord>& pupils,
                            const std::vector<ResultRecord>& results, const ReportGroup& group,
                            int fromCode) {
  GroupProgress out;
  out.groupName = group.groupName;
  std::vector<int> slot(1 << 16, -1);  // by pupil number: the member's place
  std::vector<bool> member(1 << 16, false);
  for (const PupilRecord& p : pupils) {
    const auto n = static_cast<std::uint16_t>(p.pupilNumber);
    if (p.groupNumber != group.groupNumber || member[n]) continue;
    member[n] = true;
    slot[n] = static_cast<int>(out.pupils.size());
    PupilProgress progress;
    progress.name = composeFullName(p.firstName, p.surnamePrefix, p.surname);
    out.pupils.push_back(std::move(progress));
  }
  out.totals = groupTotals(member, results, fromCode, out.found);
  if (!out.found) return out;
  // Results come mostly in date order: a week is looked for from the latest one back.
  int lastCode = -1, lastWeek = 0;
  for (const ResultRecord& r : results) {
    const int at = slot[static_cast<std::uint16_t>(r.pupilNumber)];
    if (at < 0 || r.dateCode < fromCode || !isGame(r.gameNumber)) continue;
    if (r.dateCode != lastCode) {
      lastCode = r.dateCode;
      lastWeek = weekOfDateCode(r.dateCode);
    }
    PupilProgress& p = out.pupils[static_cast<std::size_t>(at)];
    const int g = r.gameNumber;
    const int value = gameHasLevels(g) ? std::clamp<int>(r.level, 1, 8) : std::max<int>(r.score, 0);
    p.count[g] += 1;
    p.highest[g] = std::max<int>(p.highest[g], gameHasLevels(g) ? value : std::max<int>(r.level, 0));
    p.best[g] = std::max<int>(p.best[g], r.score);
    std::vector<WeekPoint>& weeks = p.weeks[g];
    auto it = weeks.end();
    while (it != weeks.begin() && std::prev(it)->week > lastWeek) --it;
    if (it != weeks.begin() && std::prev(it)->week == lastWeek) {
      WeekPoint& w = *std::prev(it);
      w.highest = std::max(w.highest, value);
      w.count += 1;
    } else {
      weeks.insert(it, WeekPoint{lastWeek, value, 1});
    }
  }
  return out;
}

device::Rgb levelColour(int level) {
  // Light to dark in even steps of lightness, so the order holds on a grey printer.
  static constexpr Rgb kScale[8] = {{255, 255, 217}, {237, 248, 177}, {199, 233, 180}, {127, 205, 187},
                                    {65, 182, 196},  {29, 145, 192},  {34, 94, 168},   {12, 44, 132}};
  return kScale[std::clamp(level, 1, 8) - 1];
}

ChartFrame chartFrame(int index, int count) {
  const int columns = count <= 3 ? 1 : count <= 8 ? 2 : count <= 15 ? 3 : 4;
  const int rows = (count + columns - 1) / columns;
  const double cellWidth = (595.276 - 2 * kMargin) / columns;
  const double cellHeight = std::min(170.0, (kChartsBottom - kChartsTop) / rows);
  const double x = kMargin + (index % columns) * cellWidth;
  const double y = kChartsTop + (index / columns) * cellHeight;
  return ChartFrame{x + 18, y + 16, x + cellWidth - 10, y + cellHeight - 16};
}

std::vector<device::PicturePage> progressPages(const GroupProgress& group, const ChartHeading& heading) {
  std::vector<PicturePage> pages;
  for (const PupilProgress& p : group.pupils) {
    if (!p.played()) continue;
    PicturePage& page = pages.emplace_back();
    pageHeading(page, "Voortgang van " + utf8(p.name), heading, utf8(group.groupName) + "    ");
    int first = 0, last = 0;
    weekSpan(p, first, last);
    int charts = 0;
    for (int g = 1; g <= numberOfGames; ++g) charts += p.weeks[g].empty() ? 0 : 1;
    int index = 0;
    for (int g = 1; g <= numberOfGames; ++g)
      if (!p.weeks[g].empty()) drawChart(page, index++, charts, g, p.weeks[g], first, last);
    pupilLegend(page);
  }
  return pages;
}

std::vector<device::PicturePage> groupGridPages(const GroupProgress& group, const ChartHeading& heading) {
  std::vector<PicturePage> pages;
  const std::size_t total = group.pupils.size();
  for (std::size_t from = 0; from == 0 || from < total; from += kGridRowsPerPage) {
    const std::size_t rows = std::min(kGridRowsPerPage, total - from);
    PicturePage& page = pages.emplace_back();
    page.landscape = true;
    pageHeading(page, "Overzicht van " + utf8(group.groupName) + (from > 0 ? " (vervolg)" : ""),
                heading, "Hoogste nivo per spel    ");
    const double nameWidth = 150;
    const double left = kMargin + nameWidth;
    const double cell = (page.width() - kMargin - left) / numberOfGames;
    const double headTop = 96;
    const double top = headTop + 26;
    const double rowHeight = std::min(14.0, 352.0 / std::max<std::size_t>(rows, 1));
    const double size = std::min(8.5, rowHeight * 0.78);
    // The column heads: the letter and the group overview's judgement.
    for (int g = 1; g <= numberOfGames; ++g) {
      const double x = left + (g - 1) * cell;
      page.text(x + cell / 2, headTop + 10, 10, std::string(1, gameLetter(g)), kBlack, Align::centre, true);
      const std::string_view judgement = levelJudgement(g, group.totals[g]);
      if (!judgement.empty())
        page.text(x + cell / 2, headTop + 22, 8, judgement == "te moeilijk" ? "\u25BC" : "\u25B2",
                  kBlack, Align::centre);
    }
    for (std::size_t i = 0; i < rows; ++i) {
      const PupilProgress& p = group.pupils[from + i];
      const double y = top + static_cast<double>(i) * rowHeight;
      if (i % 2 == 1) page.rect(kMargin, y, nameWidth, rowHeight, kFaint);
      // A long name is set smaller, down to 6 points, before it is cut.
      const std::string name = utf8(p.name);
      const auto chars = static_cast<double>(std::count_if(
          name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
      const double nameSize = std::clamp((nameWidth - 6) / ((chars + 1) * 0.56), std::min(size, 6.0), size);
      page.text(kMargin + 3, y + rowHeight * 0.5 + size * 0.36, nameSize, fitted(name, nameWidth - 6, nameSize));
      for (int g = 1; g <= numberOfGames; ++g) {
        const double x = left + (g - 1) * cell;
        if (p.count[g] == 0) {
          page.outlinedRect(x, y, cell, rowHeight, kWhite, kGrid, 0.4);
          continue;
        }
        const bool levels = gameHasLevels(g);
        const int level = std::clamp(p.highest[g], 1, 8);
        page.outlinedRect(x, y, cell, rowHeight, levels ? levelColour(level) : kFaint, kGrid, 0.4);
        page.text(x + cell / 2, y + rowHeight * 0.5 + size * 0.36, size,
                  std::to_string(levels ? level : p.best[g]), levels && level >= 6 ? kWhite : kBlack,
                  Align::centre);
      }
    }
    const double bottom = top + static_cast<double>(rows) * rowHeight;
    page.line(kMargin, bottom, page.width() - kMargin, bottom, 0.6, kMuted);

    // The legend: the colours of the levels, the marks and the names of the games.
    double y = std::max(bottom + 20, 490.0);
    page.text(kMargin, y, 8, "Hoogste nivo:", kMuted);
    for (int l = 1; l <= 8; ++l) {
      const double x = kMargin + 60 + (l - 1) * 22;
      page.outlinedRect(x, y - 8, 20, 11, levelColour(l), kGrid, 0.4);
      page.text(x + 10, y, 8, std::to_string(l), l >= 6 ? kWhite : kBlack, Align::centre);
    }
    page.text(kMargin + 250, y, 8,
              "wit: niet gespeeld    l en z: de hoogste score    \u25BC te moeilijk    "
              "\u25B2 te makkelijk (gemiddeld nivo van de groep)",
              kMuted);
    y += 16;
    const double column = (page.width() - 2 * kMargin) / 5;
    for (int g = 1; g <= numberOfGames; ++g) {
      const double x = kMargin + ((g - 1) / 5) * column;
      const double ly = y + ((g - 1) % 5) * 10;
      page.text(x, ly, 7.5, std::string(1, gameLetter(g)), kBlack, Align::left, true);
      page.text(x + 11, ly, 7.5, gameName(g), kMuted);  // clear of a bold m or w
    }
    if (total == 0) break;
  }
  return pages;
}

device::Picture progressPicture(const GroupProgress& group, const ChartHeading& heading) {
  device::Picture picture;
  picture.pages = groupGridPages(group, heading);
  for (PicturePage& page : progressPages(group, heading)) picture.pages.push_back(std::move(page));
  return picture;
}

}  // namespace tov
