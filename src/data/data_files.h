// The rules every reader and writer of the record files follows, and the file operations the
// teacher's part, the turn taking and the game runner share.
//
// Every file ends in an end record; a file that ends without one ends at its last whole record.
// An addition writes the new end record one place further first and the new record over the old
// end record last, its number field after the rest, so that the file is valid after every single
// write. A change of many records (removals) writes the new content beside the file and renames
// it over the old one. Files never shrink: removing records leaves stale copies behind the end
// record, byte for byte as moving the records down one by one would.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/record_file.h"
#include "data/records.h"

namespace tov {

struct DamageNote {
  std::string fileName;
  RecordNumber record = 0;  // 0: the file as a whole
  std::string what;
  bool repaired = false;
};

struct FileSurvey {
  std::string fileName;
  RecordNumber records = 0;      // records before the end record
  RecordNumber endPosition = 1;  // the end record's number
  bool created = false;          // was missing or empty and got its first end record
};

struct DataSurvey {
  DataStatus status;
  FileSurvey groups, pupils, results;
  std::vector<DamageNote> damage;  // at most kListedDamage per file
  std::int64_t unlistedDamage = 0;
  // What was tidied up without any record being damaged: the replacement of a change that was
  // cut off (a power cut) before it was put in place.
  std::vector<DamageNote> repaired;
  static constexpr int kListedDamage = 20;

  bool damaged() const { return !damage.empty() || unlistedDamage > 0; }
};

// Creates missing or empty record files with their end record, gives a file that lost its end
// record a new one, removes replacements left unfinished, sets the three counters, and names
// what else looks damaged.
DataSurvey prepareDataFiles(const DataDirectory& where, DataCounters& counters);

// The records before the end record, in file order: records[0] is record 1.
template <class R>
struct RecordList {
  DataStatus status;
  std::vector<R> records;
};

// The file is read in large pieces rather than record by record: a results file of a school
// year is a few hundred kilobytes, and the reports read it whole. A file without an end record
// ends at its last whole record.
template <class R>
RecordList<R> readRecords(const DataDirectory& where) {
  RecordList<R> list;
  RecordFile<R> file;
  if (auto s = file.open(where); !s.ok()) {
    list.status = s;
    return list;
  }
  const auto whole = static_cast<std::size_t>(file.wholeRecords());
  list.records.reserve(whole);
  constexpr std::size_t kPiece = 4096;  // records a read
  std::vector<std::uint8_t> bytes(std::min(whole, kPiece) * R::kLength);
  for (std::size_t first = 0; first < whole; first += kPiece) {
    const std::size_t count = std::min(kPiece, whole - first);
    const std::span<std::uint8_t> piece(bytes.data(), count * R::kLength);
    if (file.raw().readBytes(static_cast<std::int64_t>(first * R::kLength), piece) != piece.size()) {
      list.status = DataStatus::failure(DataFault::cannotRead, R::kFileName);
      return list;
    }
    for (std::size_t at = 0; at < piece.size(); at += R::kLength) {
      const std::span<const std::uint8_t, R::kLength> record(piece.data() + at, R::kLength);
      if (startsWithEndMark(record)) return list;
      list.records.push_back(R::decode(record));
    }
  }
  return list;
}

// The records of a file that may be missing: a missing file has none and is not made, so that
// a reader of the command line changes nothing in the directory.
template <class R>
RecordList<R> readExistingRecords(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(dir / R::kFileName, ec)) return {};
  return readRecords<R>(DataDirectory{dir, {}});
}

// Writes a changed record back in its place. The place must still hold a record with the same
// number before the end record; otherwise noSuchRecord, and nothing is written.
template <class R>
DataStatus rewriteRecordAt(const DataDirectory& where, RecordNumber position, const R& record) {
  RecordFile<R> file;
  if (auto s = file.open(where); !s.ok()) return s;
  const RecordEnd end = findEnd(file);
  if (end.readFailed) return DataStatus::failure(DataFault::cannotRead, R::kFileName);
  const std::optional<R> stored = position >= 1 && position < end.position ? file.read(position) : std::nullopt;
  if (!stored || stored->number() != record.number() || record.isEnd())
    return DataStatus::failure(DataFault::noSuchRecord, R::kFileName, "record " + std::to_string(position));
  return file.write(position, record);
}

// Adds at the end with the number highest + 1 (written into the record). Refused with
// numbersUsedUp, writing nothing, when the number would reach the end mark.
DataStatus addGroup(const DataDirectory& where, DataCounters& counters, GroupRecord& group);
DataStatus addPupil(const DataDirectory& where, DataCounters& counters, PupilRecord& pupil);

struct Removal {
  DataStatus status;
  RecordNumber removed = 0;
  RecordNumber endPosition = 1;  // where the end record stands afterwards
};

// The common removal: drop(number, bytes) picks the records before the end record that go; the
// others keep their order. noSuchRecord when requireOne is set and nothing matched.
Removal removeRecords(const DataDirectory& where, const std::string& fileName, std::size_t recordLength,
                      std::span<const std::uint8_t> endWhenMissing,
                      const std::function<bool(RecordNumber, std::span<const std::uint8_t>)>& drop,
                      bool requireOne);

// Removes record `position`: every later record, the end record included, moves one place down.
template <class R>
Removal removeRecordAt(const DataDirectory& where, RecordNumber position) {
  const auto end = R::emptyFileEnd().encode();
  return removeRecords(
      where, R::kFileName, R::kLength, end,
      [position](RecordNumber n, std::span<const std::uint8_t>) { return n == position; }, true);
}

// Removes every record for which match(record) holds.
template <class R, class Match>
Removal removeMatchingRecords(const DataDirectory& where, Match match) {
  const auto end = R::emptyFileEnd().encode();
  return removeRecords(
      where, R::kFileName, R::kLength, end,
      [&match](RecordNumber, std::span<const std::uint8_t> bytes) {
        return match(R::decode(bytes.template first<R::kLength>()));
      },
      false);
}

// Removes every result of the pupil; nextResultSlot follows the end record down.
DataStatus deletePupilResults(const DataDirectory& where, DataCounters& counters, std::int16_t pupilNumber);
// A pupil with all his or her results. The results go first: a pupil number is given out again
// once it is the highest no longer in the file, and must not find old results waiting.
DataStatus deletePupilAt(const DataDirectory& where, DataCounters& counters, RecordNumber position);
// A group with its pupils and all their results, in the same order of safety.
DataStatus deleteGroupAt(const DataDirectory& where, DataCounters& counters, RecordNumber position);

enum class TurnRepair {
  // A group whose turns were all taken starts again with its first pupil.
  restartCompleted = 1,
  // A pointer whose pupil left the group moves on to the group's next pupil, or is cleared.
  followRemoved = 2,
};
DataStatus repairTurnPointers(const DataDirectory& where, TurnRepair mode);

// Appends one result dated dateText (mm-dd-yyyy; a year before 1990 is set to 1990 in the
// text). Values outside 16 bits are stored as the nearest 16-bit value. The slot is the file's
// own end record; nextResultSlot ends one place behind the new result.
DataStatus writeResult(const DataDirectory& where, DataCounters& counters, int pupilNumber, int gameNumber,
                       int score, int level, std::string& dateText);

}  // namespace tov
