// The class list import and the workbook over a school's files: 65,000 results of a school year
// of 360 pupils in eight groups of 45. An import of a class list of 1,000 pupils in groups of 45
// (the eight groups there are and fifteen new ones), read, checked against the pupil file and
// written with --apply (target: under 100 ms), and the same as a dry run; the workbook of every
// result, a sheet of all and one a group (target: under 200 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "data/records.h"
#include "record_files.h"
#include "teacher/class_list.h"
#ifdef TOVERTAL_XLSX
#include "reports/xlsx_export.h"
#endif

using namespace tov;

namespace {

constexpr int kGroups = 8, kPupilsPerGroup = 45, kResults = 65000, kImported = 1000;
constexpr int kFirstDay = 500 * 35 + 31 * 9 + 1;  // 1 September 2025

struct School {
  std::filesystem::path root, files, work;
  std::string classList;
  School() {
    root = std::filesystem::temp_directory_path() / ("tovertal-bench-exports-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    files = root / "school";
    work = root / "work";
    std::filesystem::create_directories(files);
    std::vector<GroupRecord> groups;
    for (int g = 1; g <= kGroups; ++g)
      groups.push_back({static_cast<std::int16_t>(g), "Groep " + std::to_string(g), "abcdefghijklmnopqrtuvwxyz", kEndMark, 25});
    std::vector<PupilRecord> pupils;
    for (int p = 1; p <= kGroups * kPupilsPerGroup; ++p)
      pupils.push_back({static_cast<std::int16_t>(p), static_cast<std::int16_t>((p - 1) / kPupilsPerGroup + 1), "Kind",
                        "v.d.", "Nummer " + std::to_string(p), "", 25});
    std::vector<ResultRecord> results;
    for (int i = 0; i < kResults; ++i)
      results.push_back({static_cast<std::int16_t>(i % (kGroups * kPupilsPerGroup) + 1), static_cast<std::int16_t>(i % 25 + 1),
                         static_cast<std::int16_t>(kFirstDay + i * 250 / kResults), static_cast<std::int16_t>(i % 40),
                         static_cast<std::int16_t>(i % 8 + 1)});
    bench::writeRecordFile(files / GroupRecord::kFileName, groups);
    bench::writeRecordFile(files / PupilRecord::kFileName, pupils);
    bench::writeRecordFile(files / ResultRecord::kFileName, results);

    // A class list as a spreadsheet saves it: Windows-1252, semicolons, CR LF.
    classList = "groep;voornaam;tussenvoegsel;achternaam\r\n";
    for (int i = 0; i < kImported; ++i)
      classList += "Groep " + std::to_string(i / kPupilsPerGroup + 1) + ";Ren\xE9;van der;Leerling " + std::to_string(i) + "\r\n";
    std::ofstream(root / "klassen.csv", std::ios::binary) << classList;
  }
  ~School() { std::filesystem::remove_all(root); }

  void freshWork() const {
    std::filesystem::remove_all(work);
    std::filesystem::copy(files, work);
  }
};

const School& school() {
  static const School s;
  return s;
}

void importClassList(benchmark::State& state, bool apply) {
  const School& s = school();
  for (auto _ : state) {
    state.PauseTiming();
    s.freshWork();
    std::ostringstream out, messages;
    state.ResumeTiming();
    const int status = importPupils(s.work, (s.root / "klassen.csv").string(), apply, out, messages);
    if (status != 0) state.SkipWithError(messages.str().c_str());
  }
}

void BM_ImportThousandPupils(benchmark::State& state) { importClassList(state, true); }
BENCHMARK(BM_ImportThousandPupils)->Unit(benchmark::kMillisecond);

void BM_ImportThousandPupilsDryRun(benchmark::State& state) { importClassList(state, false); }
BENCHMARK(BM_ImportThousandPupilsDryRun)->Unit(benchmark::kMillisecond);

#ifdef TOVERTAL_XLSX
void BM_WorkbookOfAYear(benchmark::State& state) {
  const School& s = school();
  const auto file = s.root / "scores.xlsx";
  for (auto _ : state) {
    std::ostringstream messages;
    if (exportResultsXlsx(s.files, file.string(), messages) != 0) state.SkipWithError(messages.str().c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_WorkbookOfAYear)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
