// The scans at the start of a turn over a results file of a school's years: the start levels of
// one pupil and the group's records of the two point games. Both must take well under a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "data/data_store.h"
#include "data/records.h"
#include "play/turns.h"

namespace {

// Writes a pupils file and a results file of 65,000 records, then times two lookups over them,
// loadStartLevels for one pupil and loadFastRecords for a group of thirty. The files and the
// DataStore are made once, before the timed loop.
constexpr int kResults = 65000;
constexpr int kPupils = 300;

std::filesystem::path resultsDirectory() {
  const auto dir = std::filesystem::temp_directory_path() / "tovertal-bench-turns";
  std::filesystem::create_directories(dir);
  std::ofstream pupils(dir / tov::PupilRecord::kFileName, std::ios::binary | std::ios::trunc);
  for (int p = 1; p <= kPupils; ++p) {
    tov::PupilRecord r;
    r.pupilNumber = static_cast<std::int16_t>(p);
    // Whole-number division puts pupils 30 to 59 in group 2, the same thirty that
    // BM_TurnStartScans lists as members.
    r.groupNumber = static_cast<std::int16_t>(1 + p / 30);
    r.firstName = "Kind";
    r.surname = "Nummer " + std::to_string(p);
    const auto bytes = r.encode();
    pupils.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  const auto end = tov::PupilRecord::emptyFileEnd().encode();
  pupils.write(reinterpret_cast<const char*>(end.data()), end.size());

  std::ofstream results(dir / tov::ResultRecord::kFileName, std::ios::binary | std::ios::trunc);
  tov::ResultRecord r;
  for (int i = 0; i < kResults; ++i) {
    // 7 and 300 share no factor, so any 300 results in a row name each pupil once: 1, 8, 15 and so
    // on.
    r.pupilNumber = static_cast<std::int16_t>(1 + (i * 7) % kPupils);
    r.gameNumber = static_cast<std::int16_t>(1 + i % 25);
    // Two hundred results share a date, so the codes rise from 17000 to 17324 and fit in 16 bits.
    r.dateCode = static_cast<std::int16_t>(17000 + i / 200);
    r.score = static_cast<std::int16_t>(i % 40);
    r.level = static_cast<std::int16_t>(1 + i % 8);
    const auto bytes = r.encode();
    results.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The end record is made from r as the loop left it, so this must follow the last result
  // written.
  const auto last = r.endBehind().encode();
  results.write(reinterpret_cast<const char*>(last.data()), last.size());
  return dir;
}

void BM_TurnStartScans(benchmark::State& state) {
  const tov::DataStore data(resultsDirectory());
  std::vector<std::int16_t> members;
  for (int p = 30; p < 60; ++p) members.push_back(static_cast<std::int16_t>(p));
  std::array<std::int16_t, 26> levels{};
  tov::RecordEntry records[2];
  for (auto _ : state) {
    benchmark::DoNotOptimize(tov::loadStartLevels(data, 42, levels));
    benchmark::DoNotOptimize(tov::loadFastRecords(data, members, records));
  }
  state.counters["results"] = kResults;
}
BENCHMARK(BM_TurnStartScans)->Unit(benchmark::kMillisecond);

}  // namespace
