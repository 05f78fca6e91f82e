// The reports over a school's results file: 65,000 results of a school year, of 360 pupils in
// eight groups of 45; each report for one group of 45 pupils or one of its pupils (target: under
// 20 ms of CPU each, page waits answered at once), and the turn notes of the 45 as one PDF of 45
// pages (target: under 200 ms) or on shared sheets (target: under 50 ms). The progress in
// pictures of the whole year: the group's grid (target: under 50 ms) and its 45 pupils' pages of
// 25 charts each (target: under 300 ms), each from reading the data files to the PDF's bytes.
// The group's listing of the whole year is some 8,300 lines on 550
// screen pages; of the last two weeks some 450.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "data/records.h"
#include "device/device.h"
#include "data/data_files.h"
#include "device/print_module.h"
#include "reports/group_averages.h"
#include "reports/progress_charts.h"
#include "reports/score_listings.h"
#include "reports/turn_notes.h"
#include "record_files.h"

using namespace tov;

namespace {

// The printing module is loaded when the first PDF job opens; it stands beside the program.
const bool kModulesFound = ::setenv("TOVERTAL_MODULE_DIR", TOVERTAL_BENCH_MODULE_DIR, 0) == 0;

constexpr int kGroups = 8, kPupilsPerGroup = 45, kResults = 65000;
constexpr int kToday = 500 * 35 + 31 * 9 + 1;  // 1 September 2025

// A teacher who answers every question at once: the keys of a script, then any key.
class Typist : public device::Backend {
 public:
  explicit Typist(std::string keys) : keys_(std::move(keys)) {}
  double localClock() const override { return 20332.0 * 86400 + 9 * 3600 + t_; }  // 2025-09-01
  void waitPoint(device::WaitKind kind, device::Device& dev) override {
    t_ += 0.001;
    if (kind != device::WaitKind::KeyPollEmpty) return;
    dev.keys().pushChar(static_cast<std::uint8_t>(next_ < keys_.size() ? keys_[next_++] : 'x'));
  }
  void sleep(double seconds, device::Device&) override { t_ += seconds; }
  void tone(double, double seconds, device::Device&) override { t_ += seconds; }
  void rewind() { next_ = 0; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  double t_ = 0;
};

// The school: results spread over the pupils and the school year, oldest first; the last four
// of each pupil of group 1 were played today.
struct School {
  std::filesystem::path dir;
  School() {
    dir = std::filesystem::temp_directory_path() / ("tovertal-bench-reports-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<GroupRecord> groups;
    for (int g = 1; g <= kGroups; ++g) groups.push_back({static_cast<std::int16_t>(g), "Groep " + std::to_string(g), "abcdefghijklmnopqrtuvwxyz", kEndMark, 25});
    std::vector<PupilRecord> pupils;
    for (int p = 1; p <= kGroups * kPupilsPerGroup; ++p)
      pupils.push_back({static_cast<std::int16_t>(p), static_cast<std::int16_t>((p - 1) / kPupilsPerGroup + 1), "Kind", "v.d.", "Nummer " + std::to_string(p), "", 25});
    std::vector<ResultRecord> results;
    const int todays = 4 * kPupilsPerGroup;
    for (int i = 0; i < kResults - todays; ++i) {
      const int day = kToday - 250 + i * 250 / kResults;  // 250 school days up to yesterday
      results.push_back({static_cast<std::int16_t>(i % (kGroups * kPupilsPerGroup) + 1),
                         static_cast<std::int16_t>(i % 25 + 1), static_cast<std::int16_t>(day),
                         static_cast<std::int16_t>(i % 40), static_cast<std::int16_t>(i % 8 + 1)});
    }
    for (int i = 0; i < todays; ++i)
      results.push_back({static_cast<std::int16_t>(i % kPupilsPerGroup + 1), static_cast<std::int16_t>(i % 25 + 1),
                         kToday, static_cast<std::int16_t>(i % 30), static_cast<std::int16_t>(i % 8 + 1)});
    bench::writeRecordFile(dir / GroupRecord::kFileName, groups);
    bench::writeRecordFile(dir / PupilRecord::kFileName, pupils);
    bench::writeRecordFile(dir / ResultRecord::kFileName, results);
  }
  ~School() { std::filesystem::remove_all(dir); }
};

School& school() {
  static School s;
  return s;
}

struct Run {
  explicit Run(std::string keys, const std::string& printer = "none")
      : typist(std::move(keys)), dev(typist), data(school().dir), out(school().dir / "out") {
    dev.screen().setGraphicsMode();
    dev.screen().setWindow(-10, 20, 1320, 1260, true);
    std::filesystem::create_directories(out);
    std::string error;
    const auto chosen = device::parsePrintDestination(printer, error);
    dev.setPrintDestination(device::makePrintDestination(*chosen, out, out));
  }
  ReportContext context(int fromCode = 32) {
    ReportDialogs dialogs;
    dialogs.findPupil = [] { return std::optional<RecordNumber>(1); };
    dialogs.askPeriod = [fromCode](std::string_view) { return ReportPeriod{fromCode, " begin"}; };
    return ReportContext{dev, data, ReportSettings{"De Regenboog"}, dialogs};
  }
  void clean() {
    typist.rewind();
    dev.keys().clear();  // the last key of a report stays waiting
    for (const auto& e : std::filesystem::directory_iterator(out)) std::filesystem::remove(e.path());
  }
  Typist typist;
  device::Device dev;
  DataStore data;
  std::filesystem::path out;
};

const ReportGroup kGroup{1, "Groep 1", "abcdefghijklmnopqrtuvwxyz"};

// The group's listing of the last two school weeks, on the screen (key d) and printed (key e);
// and of the whole year, some 8,000 result lines.
void BM_GroupScores(benchmark::State& state) {
  const bool printed = state.range(0) != 0;
  const int from = state.range(1) ? 32 : kToday - 14;
  Run run("", printed ? "file:listing.txt" : "none");
  for (auto _ : state) {
    listGroupScores(run.context(from), kGroup, printed);
    run.clean();
  }
}
BENCHMARK(BM_GroupScores)->ArgNames({"printed", "wholeYear"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_PupilScores(benchmark::State& state) {
  const bool printed = state.range(0) != 0;
  Run run("", printed ? "file:listing.txt" : "none");
  for (auto _ : state) {
    listPupilScores(run.context(), printed);
    run.clean();
  }
}
BENCHMARK(BM_PupilScores)->ArgName("printed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GroupAverages(benchmark::State& state) {
  const bool printed = state.range(0) != 0;
  Run run("", printed ? "file:overview.txt" : "none");
  for (auto _ : state) {
    listGroupAverages(run.context(), kGroup, printed);
    run.clean();
  }
}
BENCHMARK(BM_GroupAverages)->ArgName("printed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 45 notes of group 1 (four games each today): as text, as one PDF of 45 pages with a note a
// sheet, and as one PDF with the notes sharing the sheets (target: under 50 ms).
void BM_TurnNotes(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));  // 0 text, 1 a note a sheet, 2 shared sheets
  Run run("1\rJ", form ? "pdf:." : "file:notes.txt");
  run.dev.printer().setSlipsPerSheet(form == 2 ? 0 : 1);
  std::ostringstream trace;
  run.dev.setTrace(&trace);
  for (auto _ : state) {
    printTurnNotes(run.context());
    run.clean();
  }
  const std::string t = trace.str();
  const auto at = t.find("\"pages\":");
  const int pages = at == std::string::npos ? -1 : std::atoi(t.c_str() + at + 8);
  const bool right = form == 0 ? pages == 0 : form == 1 ? pages == 45 : pages > 0 && pages <= 15;
  if (!right || t.find("\"ok\":false") != std::string::npos)
    state.SkipWithError("the notes did not come out on the sheets expected");
  state.counters["sheets"] = pages;
}
BENCHMARK(BM_TurnNotes)->ArgName("form")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The grid (pages 0) or the pupils' pages (pages 1) of group 1 over the whole year, as a PDF.
void BM_ProgressPictures(benchmark::State& state) {
  const bool pupils = state.range(0) != 0;
  const DataDirectory where{school().dir, {}};
  std::size_t pages = 0, bytes = 0;
  for (auto _ : state) {
    const auto pupilRecords = readRecords<PupilRecord>(where);
    const auto results = readRecords<ResultRecord>(where);
    const GroupProgress progress = groupProgress(pupilRecords.records, results.records, kGroup, 32);
    const ChartHeading heading{"De Regenboog", " begin", "01-09-25"};
    device::Picture picture;
    picture.pages = pupils ? progressPages(progress, heading) : groupGridPages(progress, heading);
    std::string pdf, error;
    if (!device::picturePdf(picture, "Tovertal: voortgang", pdf, error)) state.SkipWithError(error.c_str());
    pages = picture.pages.size();
    bytes = pdf.size();
  }
  if (pages != (pupils ? 45u : 1u)) state.SkipWithError("not the pages of 45 pupils");
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ProgressPictures)->ArgName("pupils")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
