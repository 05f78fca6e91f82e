// Fuzzing of the three record readers and of the operations that read the files they find: the
// input is cut into a group, a pupil and a results file, and every rule of the files must hold
// afterwards, whatever the bytes were.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/data_files.h"
#include "data/date_code.h"

namespace {

using namespace tov;

// Aborts instead of returning a failure, because a crash is how the fuzzer recognises a bad input,
// and unlike assert it stays active in NDEBUG builds.
void require(bool ok) {
  if (!ok) std::abort();
}

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// files.
std::filesystem::path workDirectory() {
  const auto dir = std::filesystem::temp_directory_path() / ("tovertal-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Walks the input in whole records and ignores a shorter tail. The encoding is not compared with
// the raw bytes, only with that of a second decode: one round trip must settle the record.
template <class R>
void decodeAll(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + R::kLength <= size; at += R::kLength) {
    typename R::Bytes b;
    std::copy(data + at, data + at + R::kLength, b.begin());
    const R r = R::decode(b);
    const auto again = R::decode(r.encode());
    require(again.encode() == r.encode());
  }
}

// Opens the file afresh on each call, so the counters are compared with what is on disk. The
// position found must be covered by whole records: position times kLength may not exceed the
// length.
template <class R>
RecordEnd endOf(const DataDirectory& where) {
  RecordFile<R> f;
  require(f.open(where).ok());
  const RecordEnd end = findEnd(f);
  require(end.found && f.length() >= end.position * static_cast<std::int64_t>(R::kLength));
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = workDirectory();
  decodeAll<GroupRecord>(data, size);
  decodeAll<PupilRecord>(data, size);
  decodeAll<ResultRecord>(data, size);
  (void)dateCodeText(size >= 2 ? static_cast<std::int16_t>(data[0] | data[1] << 8) : 0);
  (void)encodeDateCode(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 12)));

  // The first two bytes say where the group file ends and the pupil file begins.
  const std::size_t a = size >= 2 ? std::min<std::size_t>(data[0] * 4, size - 2) : 0;
  // Both cuts are capped at size - 2, so a <= b and no length below can wrap around. With 100
  // bytes starting 5, 10: a = 20 and b = 60, giving files of 20, 40 and 38 bytes.
  const std::size_t b = size >= 2 ? std::min<std::size_t>(a + data[1] * 4, size - 2) : 0;
  const char* bytes = reinterpret_cast<const char*>(data) + (size >= 2 ? 2 : 0);
  // The directory is shared by all runs, so truncating removes the previous input's records. Each
  // temporary stream closes at the end of its statement, before the files are opened again below.
  std::ofstream(dir / GroupRecord::kFileName, std::ios::binary | std::ios::trunc).write(bytes, static_cast<std::streamsize>(a));
  std::ofstream(dir / PupilRecord::kFileName, std::ios::binary | std::ios::trunc).write(bytes + a, static_cast<std::streamsize>(b - a));
  std::ofstream(dir / ResultRecord::kFileName, std::ios::binary | std::ios::trunc)
      .write(bytes + b, static_cast<std::streamsize>(size >= 2 ? size - 2 - b : 0));

  const DataDirectory where{dir, {}};
  DataCounters counters;
  const DataSurvey survey = prepareDataFiles(where, counters);
  require(survey.status.ok());
  require(counters.highestGroupNumber >= 0 && counters.highestGroupNumber <= kHighestRecordNumber);
  require(counters.highestPupilNumber >= 0 && counters.highestPupilNumber <= kHighestRecordNumber);
  require(counters.nextResultSlot == endOf<ResultRecord>(where).position);
  const RecordNumber groups = endOf<GroupRecord>(where).position;

  require(repairTurnPointers(where, TurnRepair::followRemoved).ok());
  require(repairTurnPointers(where, TurnRepair::restartCompleted).ok());
  GroupRecord g;
  g.groupName = "Groep";
  const DataStatus added = addGroup(where, counters, g);
  // Running out of numbers is a legitimate refusal, but then the group file may not have grown.
  require(added.ok() || added.fault == DataFault::numbersUsedUp);
  require(endOf<GroupRecord>(where).position == groups + (added.ok() ? 1 : 0));
  std::string date = "09-01-2025";
  const RecordNumber slot = counters.nextResultSlot;
  require(writeResult(where, counters, 1, 2, 3, 4, date).ok());
  require(counters.nextResultSlot == slot + 1);
  require(deletePupilResults(where, counters, 1).ok());
  // Deleting may move the end of the results, so the counter is checked against the file again.
  require(counters.nextResultSlot == endOf<ResultRecord>(where).position);
  const DataStatus gone = deleteGroupAt(where, counters, 1);
  require(gone.ok() || gone.fault == DataFault::noSuchRecord);
  // Called only for the checks inside it.
  endOf<PupilRecord>(where);
  return 0;
}
