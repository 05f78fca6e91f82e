/*
 * Adds, removes, checks and repairs records in the group, pupil and result files, whose records
 * run up to an end record that starts with the end mark. Additions find that end record in the
 * file itself and write over it in place. Removals write a complete replacement of the file and
 * commit it, so deleting a pupil or a group is a chain of such replacements, dependent records
 * first. prepareDataFiles completes or clears interrupted changes, then surveys groups, pupils and
 * results in that order, because each file is checked against the numbers found in the one before.
 * It also rebuilds the DataCounters that additions and result removals keep up to date afterwards.
 */
#include "data/data_files.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "data/combined_change.h"
#include "data/date_code.h"
#include "data/speed_file.h"

namespace tov {

namespace {

// Values beyond 16 bits stop at the nearest limit instead of wrapping: 40000 is stored as 32767,
// where a plain cast would give -25536.
std::int16_t saturate16(int v) {
  return static_cast<std::int16_t>(
      std::clamp(v, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                 static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

// Zero and negative numbers fail here, so they enter neither the number sets nor the
// highest-number counters.
bool validNumber(std::int16_t n) { return n >= 1 && n <= kHighestRecordNumber; }

// Text fields are blank-filled; a NUL byte was never typed.
bool holdsNul(const std::string& field) { return field.find('\0') != std::string::npos; }

// Blanks are allowed because the field is blank-filled, so an entirely blank menu passes as well.
bool onlyGameLetters(const std::string& menu) {
  return menu.find_first_not_of(std::string(kGameMenuLetters) + " ") == std::string::npos;
}

// Writes `record` over the end record at end.position and an end record behind it, in an order
// that leaves a valid file after every single write: first the new end record one place further,
// then the new record's fields after its number, and last its number, which until then still
// reads as the end mark.
DataStatus appendRecord(RawRecordFile& file, const RecordEnd& end, std::span<const std::uint8_t> record,
                        std::span<const std::uint8_t> endBehind, std::span<const std::uint8_t> emptyEnd) {
  // Without a completed scan the end position is unknown, and writing at a guessed place could
  // overwrite a record.
  if (end.readFailed) return DataStatus::failure(DataFault::cannotRead, file.fileName());
  if (!end.found) {
    // The file ended at its last whole record: first give it the end record it lacks.
    if (auto s = file.write(end.position, emptyEnd); !s.ok()) return s;
  }
  // With the end record at 5, the new end goes to 6, then record 5 gets its bytes from the third
  // on, then its first two. A break before the last write leaves 5 reading as the end, so the
  // half-written record is not seen.
  if (auto s = file.write(end.position + 1, endBehind); !s.ok()) return s;
  if (auto s = file.write(end.position, record.subspan(2), 2); !s.ok()) return s;
  return file.write(end.position, record.first(2));
}

// The member pointer selects the number field, so groups and pupils share this code. The caller's
// record and counter change only after the last write succeeded; on failure both stay as they
// were.
template <class R>
DataStatus addNumbered(const DataDirectory& where, std::int32_t& highest, R& record, std::int16_t R::*number) {
  RecordFile<R> file;
  if (auto s = file.open(where); !s.ok()) return s;
  // The counter normally knows the highest number; the file is asked too, so that a counter
  // that was not set cannot give out a number twice.
  std::int32_t inFile = 0;
  // A scan that a read error cuts short may leave inFile too low. That does no harm, since
  // appendRecord refuses such an end before it writes anything.
  const RecordEnd end = scanRecords(file, [&](RecordNumber, const R& r) {
    if (validNumber(r.*number)) inFile = std::max<std::int32_t>(inFile, r.*number);
  });
  // Numbering continues from the top and does not fill gaps: with 1, 2 and 5 in the file and the
  // counter at 0, the new record gets 6. If the counter says 8, because higher records were
  // deleted since it was set, the new record gets 9.
  const std::int32_t top = std::max(highest, inFile);
  if (top >= kHighestRecordNumber) return DataStatus::failure(DataFault::numbersUsedUp, R::kFileName);
  // The number is set on a copy, so that a failed write does not leave the caller holding a number
  // that was never stored.
  R added = record;
  added.*number = static_cast<std::int16_t>(top + 1);
  const auto bytes = added.encode();
  const auto behind = added.endBehind().encode();
  const auto empty = R::emptyFileEnd().encode();
  if (auto s = appendRecord(file.raw(), end, bytes, behind, empty); !s.ok()) return s;
  record = added;
  highest = top + 1;
  return {};
}

// Where record n stands in the file, checked to lie before the end record.
template <class R>
std::optional<R> recordBeforeEnd(RecordFile<R>& file, RecordNumber position, DataStatus& status) {
  const RecordEnd end = findEnd(file);
  if (end.readFailed) {
    status = DataStatus::failure(DataFault::cannotRead, R::kFileName);
    return std::nullopt;
  }
  // The end record's own position is refused too: with the end at 8, positions 1 to 7 are
  // accepted. Records behind the end are old bytes and must not be taken for live ones.
  if (position < 1 || position >= end.position) {
    status = DataStatus::failure(DataFault::noSuchRecord, R::kFileName, "record " + std::to_string(position));
    return std::nullopt;
  }
  auto r = file.read(position);
  if (!r) status = DataStatus::failure(DataFault::cannotRead, R::kFileName);
  return r;
}

// Limits the damage list per file, so that one badly damaged file cannot crowd out the notes on
// the others. It writes into the survey it was given, which must outlive it.
class DamageList {
 public:
  explicit DamageList(DataSurvey& survey) : survey_(survey) {}
  void note(const std::string& file, RecordNumber record, std::string what, bool repaired = false) {
    // The count before the increment is compared, so exactly kListedDamage notes per file are
    // listed. Later ones only raise a total shared by the files.
    if (listed_[file]++ < DataSurvey::kListedDamage)
      survey_.damage.push_back({file, record, std::move(what), repaired});
    else
      ++survey_.unlistedDamage;
  }

 private:
  DataSurvey& survey_;
  std::unordered_map<std::string, int> listed_;
};

// Opens one record file for the survey: an empty file gets its first end record, one that ends
// without an end record gets one where it belongs. Then visit(number, record) for each record.
template <class R, class Visit>
bool surveyFile(const DataDirectory& where, DataSurvey& survey, FileSurvey& info, DamageList& damage,
                Visit&& visit) {
  info.fileName = R::kFileName;
  RecordFile<R> file;
  if (auto s = file.open(where); !s.ok()) {
    survey.status = s;
    return false;
  }
  const auto emptyEnd = R::emptyFileEnd();
  // Fewer bytes than one record cannot hold an end record, so one is written at position 1 over
  // whatever is there. Only a file of length zero counts as created; a longer fragment is reported
  // as damage, with record 0 because the note concerns the file and not a record.
  if (file.wholeRecords() == 0) {
    if (file.length() > 0) damage.note(R::kFileName, 0, "shorter than one record", true);
    info.created = file.length() == 0;
    if (auto s = file.write(1, emptyEnd); !s.ok()) {
      survey.status = s;
      return false;
    }
  }
  // The visitor runs during the scan, so its notes and counter changes for the records already
  // read remain even when the scan then fails.
  const RecordEnd end = scanRecords(file, visit);
  if (end.readFailed) {
    survey.status = DataStatus::failure(DataFault::cannotRead, R::kFileName);
    return false;
  }
  // The missing end record goes directly behind the last whole record, over any partial record
  // that stands there.
  if (!end.found) {
    damage.note(R::kFileName, end.position, "ends without an end record", true);
    if (auto s = file.write(end.position, emptyEnd); !s.ok()) {
      survey.status = s;
      return false;
    }
  } else if (file.length() % static_cast<std::int64_t>(R::kLength) != 0) {
    // Behind the end record, where no reader looks; reported and left alone.
    damage.note(R::kFileName, 0, "length is not a whole number of records");
  }
  // The end record is not counted: an end at position 8 means 7 records.
  info.records = end.position - 1;
  info.endPosition = end.position;
  return true;
}

}  // namespace

// ---- removal ----

Removal removeRecords(const DataDirectory& where, const std::string& fileName, std::size_t recordLength,
                      std::span<const std::uint8_t> endWhenMissing,
                      const std::function<bool(RecordNumber, std::span<const std::uint8_t>)>& drop,
                      bool requireOne) {
  // Works in two passes over the records: the first finds the end and counts what goes, the second
  // copies what stays. The drop function is therefore called twice for a record and must give the
  // same answer both times, or the new end position would not match the content.
  Removal result;
  RawRecordFile file;
  if (auto s = file.open(where, fileName, recordLength); !s.ok()) {
    result.status = s;
    return result;
  }
  std::vector<std::uint8_t> record(recordLength);
  const RecordNumber whole = file.wholeRecords();
  // Holds when no end mark turns up: the end then belongs directly behind the last whole record.
  RecordNumber end = whole + 1;
  bool endFound = false;
  RecordNumber dropped = 0;
  for (RecordNumber n = 1; n <= whole; ++n) {
    if (!file.read(n, record)) {
      result.status = DataStatus::failure(DataFault::cannotRead, fileName);
      return result;
    }
    if (startsWithEndMark(record)) {
      end = n;
      endFound = true;
      break;
    }
    if (drop(n, record)) ++dropped;
  }
  // Set before the early return below, so a caller can take its counter from the result even when
  // nothing was dropped.
  result.endPosition = end;
  // With nothing to drop the file is not rewritten. Whether that is a failure is the caller's
  // choice through requireOne.
  if (dropped == 0) {
    if (requireOne) result.status = DataStatus::failure(DataFault::noSuchRecord, fileName);
    return result;
  }

  // The new content: the records that stay, in order, then the end record, then the old bytes
  // from that place on, which the records moving down never reach.
  ReplacementFile replacement;
  if (auto s = replacement.create(file); !s.ok()) {
    result.status = s;
    return result;
  }
  // On failure removed keeps its initial value and endPosition still names the old end, which
  // matches a file that was not replaced.
  auto fail = [&](DataStatus s) {
    result.status = std::move(s);
    return result;
  };
  for (RecordNumber n = 1; n < end; ++n) {
    if (!file.read(n, record)) return fail(DataStatus::failure(DataFault::cannotRead, fileName));
    if (drop(n, record)) continue;
    if (auto s = replacement.append(record); !s.ok()) return fail(s);
  }
  if (endFound) {
    if (!file.read(end, record)) return fail(DataStatus::failure(DataFault::cannotRead, fileName));
    if (auto s = replacement.append(record); !s.ok()) return fail(s);
  } else {
    if (auto s = replacement.append(endWhenMissing); !s.ok()) return fail(s);
  }
  // With the end at 11 and 3 records dropped, the new end is at 8: seven records and the end
  // record fill 8 record lengths. Copying the old bytes from that offset on gives the new file the
  // same length as the old one, including any partial record at its tail.
  const RecordNumber newEnd = end - dropped;
  std::vector<std::uint8_t> chunk(64 * 1024);
  for (std::int64_t at = newEnd * static_cast<std::int64_t>(recordLength); at < file.length();) {
    const std::size_t got = file.readBytes(at, chunk);
    // A read that returns nothing before the end of the file is an error; going on would loop
    // forever, because the offset would no longer advance.
    if (got == 0) return fail(DataStatus::failure(DataFault::cannotRead, fileName));
    if (auto s = replacement.append(std::span(chunk).first(got)); !s.ok()) return fail(s);
    at += static_cast<std::int64_t>(got);
  }
  file.close();
  if (auto s = replacement.commit(); !s.ok()) return fail(s);
  result.removed = dropped;
  result.endPosition = newEnd;
  return result;
}

DataStatus deletePupilResults(const DataDirectory& where, DataCounters& counters, std::int16_t pupilNumber) {
  const Removal r =
      removeMatchingRecords<ResultRecord>(where, [pupilNumber](const ResultRecord& x) { return x.pupilNumber == pupilNumber; });
  // The slot moves down with the end record. After a failure the counter is left alone.
  if (r.status.ok()) counters.nextResultSlot = r.endPosition;
  return r.status;
}

DataStatus deletePupilAt(const DataDirectory& where, DataCounters& counters, RecordNumber position) {
  RecordFile<PupilRecord> pupils;
  if (auto s = pupils.open(where); !s.ok()) return s;
  DataStatus status;
  const auto pupil = recordBeforeEnd(pupils, position, status);
  pupils.close();
  if (!pupil) return status;
  // Results go before the pupil. If the second step fails, a pupil without results remains, which
  // is a valid state and lets the deletion be repeated; the other order could leave results whose
  // pupil is gone, which the survey reports as damage.
  if (auto s = deletePupilResults(where, counters, pupil->pupilNumber); !s.ok()) return s;
  return removeRecordAt<PupilRecord>(where, position).status;
}

DataStatus deleteGroupAt(const DataDirectory& where, DataCounters& counters, RecordNumber position) {
  RecordFile<GroupRecord> groups;
  if (auto s = groups.open(where); !s.ok()) return s;
  DataStatus status;
  const auto group = recordBeforeEnd(groups, position, status);
  groups.close();
  if (!group) return status;
  // Pupils refer to their group by number and not by position, so the number is kept for the steps
  // that follow.
  const std::int16_t number = group->groupNumber;

  // The pupil numbers are collected before anything is removed, because once the pupil records are
  // gone nothing links the results to this group.
  std::vector<std::int16_t> members;
  {
    RecordFile<PupilRecord> pupils;
    if (auto s = pupils.open(where); !s.ok()) return s;
    const RecordEnd end = scanRecords(pupils, [&](RecordNumber, const PupilRecord& p) {
      if (p.groupNumber == number) members.push_back(p.pupilNumber);
    });
    if (end.readFailed) return DataStatus::failure(DataFault::cannotRead, PupilRecord::kFileName);
  }
  // Each pupil's removal is a change of its own to the results file. When one fails, the group and
  // its pupil records are still there, so the deletion can be started again.
  for (const std::int16_t p : members)
    if (auto s = deletePupilResults(where, counters, p); !s.ok()) return s;
  const Removal pupils =
      removeMatchingRecords<PupilRecord>(where, [number](const PupilRecord& p) { return p.groupNumber == number; });
  if (!pupils.status.ok()) return pupils.status;
  // The position is still right here, because the steps before it change only the results and
  // pupil files.
  return removeRecordAt<GroupRecord>(where, position).status;
}

// ---- additions ----

DataStatus addGroup(const DataDirectory& where, DataCounters& counters, GroupRecord& group) {
  return addNumbered(where, counters.highestGroupNumber, group, &GroupRecord::groupNumber);
}

DataStatus addPupil(const DataDirectory& where, DataCounters& counters, PupilRecord& pupil) {
  return addNumbered(where, counters.highestPupilNumber, pupil, &PupilRecord::pupilNumber);
}

DataStatus writeResult(const DataDirectory& where, DataCounters& counters, int pupilNumber, int gameNumber,
                       int score, int level, std::string& dateText) {
  // The end mark here would end the file early and hide every later result.
  if (pupilNumber < 1 || pupilNumber > kHighestRecordNumber)
    return DataStatus::failure(DataFault::noSuchRecord, ResultRecord::kFileName,
                               "pupil " + std::to_string(pupilNumber));
  // Corrects the caller's text in place, and must come before the date code is made from it.
  fixDateYear(dateText);
  ResultRecord r;
  // The range check above makes this plain cast sufficient; the other fields are unchecked and go
  // through saturate16.
  r.pupilNumber = static_cast<std::int16_t>(pupilNumber);
  r.gameNumber = saturate16(gameNumber);
  r.dateCode = saturate16(encodeDateCode(dateText));
  r.score = saturate16(score);
  r.level = saturate16(level);

  RecordFile<ResultRecord> file;
  if (auto s = file.open(where); !s.ok()) return s;
  // The file's own end record is the slot: a counter that is out of step cannot overwrite a
  // result or put one where no reader looks.
  const RecordEnd end = findEnd(file);
  const auto bytes = r.encode();
  const auto behind = r.endBehind().encode();
  const auto empty = ResultRecord::emptyFileEnd().encode();
  if (auto s = appendRecord(file.raw(), end, bytes, behind, empty); !s.ok()) return s;
  // The new result took the old end's place, so with the old end at 41 the next slot is 42.
  counters.nextResultSlot = end.position + 1;
  return {};
}

// ---- turn pointers ----

DataStatus repairTurnPointers(const DataDirectory& where, TurnRepair mode) {
  struct Member {
    std::int16_t pupil, group;
  };
  // Members keep the order of the pupil file, which is the order in which the loop below looks for
  // the next pupil.
  std::vector<Member> members;
  {
    RecordFile<PupilRecord> pupils;
    if (auto s = pupils.open(where); !s.ok()) return s;
    const RecordEnd end = scanRecords(pupils, [&](RecordNumber, const PupilRecord& p) {
      members.push_back({p.pupilNumber, p.groupNumber});
    });
    if (end.readFailed) return DataStatus::failure(DataFault::cannotRead, PupilRecord::kFileName);
  }
  RecordFile<GroupRecord> groups;
  if (auto s = groups.open(where); !s.ok()) return s;
  const RecordNumber whole = groups.wholeRecords();
  for (RecordNumber n = 1; n <= whole; ++n) {
    GroupRecord::Bytes stored;
    // The raw bytes are kept beside the decoded record, so that the comparison below can tell
    // whether a write is needed.
    if (!groups.raw().read(n, stored)) return DataStatus::failure(DataFault::cannotRead, GroupRecord::kFileName);
    GroupRecord g = GroupRecord::decode(stored);
    if (g.isEnd()) break;
    const std::int16_t p = g.nextTurn;
    // In this mode only groups whose pointer is at the end mark start over; a round still in
    // progress keeps its pointer.
    if (mode == TurnRepair::restartCompleted && p != kEndMark) continue;
    // Stays at the end mark when no pupil of the group qualifies, as in a group without pupils.
    std::int16_t next = kEndMark;
    for (const Member& m : members) {
      if (m.group != g.groupNumber) continue;
      // Takes the first pupil in file order whose number is not below the old pointer. With the
      // pointer at 7 and pupils 3, 5 and 9, the turn goes to 9; if 7 is still in the group and
      // comes before 9, it stays at 7; with only 3 and 5 left, it becomes the end mark.
      if (mode == TurnRepair::followRemoved && m.pupil < p) continue;
      next = m.pupil;
      break;
    }
    g.nextTurn = next;
    const auto bytes = g.encode();
    if (bytes == stored) continue;
    // A failed write stops the repair; groups earlier in the file already have their new pointers.
    if (auto s = groups.raw().write(n, bytes); !s.ok()) return s;
  }
  return {};
}

// ---- preparing ----

DataSurvey prepareDataFiles(const DataDirectory& where, DataCounters& counters) {
  // Starting afresh drops values from an earlier run. If the survey stops early, the counters of
  // files not reached keep these starting values.
  counters = DataCounters{};
  DataSurvey survey;
  DamageList damage(survey);

  // A change of several files that was cut off after it was made is finished first.
  for (const std::string& name : finishCombinedChange(where))
    survey.repaired.push_back({name, 0, "a change that was cut off is completed", true});
  // A replacement that never got renamed into place is a change that did not happen: the file
  // beside it is whole, only the leftover goes.
  for (const char* name : {GroupRecord::kFileName, PupilRecord::kFileName, ResultRecord::kFileName, kSpeedFileName}) {
    // This cleanup must follow finishCombinedChange: until then a replacement may belong to a
    // change that its marker has already declared made, and deleting it would lose that change.
    // symlink_status looks at the name itself, so a link there is not taken for a leftover.
    std::error_code ec;
    const auto leftover = ReplacementFile::pathFor(where.dir / name);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(leftover, ec)) &&
        std::filesystem::remove(leftover, ec))
      survey.repaired.push_back({name, 0, "an unfinished change was left beside it and is removed", true});
  }

  // Holds only numbers in range, so a pupil that points to a group with an invalid number is
  // reported as being in a group that does not exist.
  std::unordered_set<std::int16_t> groupNumbers;
  const bool groupsOk = surveyFile<GroupRecord>(where, survey, survey.groups, damage, [&](RecordNumber n, const GroupRecord& g) {
    if (!validNumber(g.groupNumber)) {
      damage.note(GroupRecord::kFileName, n, "group number " + std::to_string(g.groupNumber) + " out of range");
      return;
    }
    // The first use of a number is accepted and each repeat is noted: 4, 4, 4 gives two notes.
    if (!groupNumbers.insert(g.groupNumber).second)
      damage.note(GroupRecord::kFileName, n, "group number " + std::to_string(g.groupNumber) + " used twice");
    // Reached only with a number in range, so a damaged field cannot push the counter up and
    // exhaust the numbers.
    counters.highestGroupNumber = std::max<std::int32_t>(counters.highestGroupNumber, g.groupNumber);
    if (g.playingTime < 0 || g.playingTime > 99)
      damage.note(GroupRecord::kFileName, n, "playing time " + std::to_string(g.playingTime) + " out of range");
    if (holdsNul(g.groupName)) damage.note(GroupRecord::kFileName, n, "group name holds NUL bytes");
    if (!onlyGameLetters(g.gameMenu))
      damage.note(GroupRecord::kFileName, n, "game menu holds characters that are no game letters");
  });
  // Without a complete set of group numbers, pupils would be reported wrongly as having no group,
  // so the survey ends with the failure in its status.
  if (!groupsOk) return survey;

  std::unordered_set<std::int16_t> pupilNumbers;
  const bool pupilsOk = surveyFile<PupilRecord>(where, survey, survey.pupils, damage, [&](RecordNumber n, const PupilRecord& p) {
    if (!validNumber(p.pupilNumber)) {
      damage.note(PupilRecord::kFileName, n, "pupil number " + std::to_string(p.pupilNumber) + " out of range");
      return;
    }
    if (!pupilNumbers.insert(p.pupilNumber).second)
      damage.note(PupilRecord::kFileName, n, "pupil number " + std::to_string(p.pupilNumber) + " used twice");
    counters.highestPupilNumber = std::max<std::int32_t>(counters.highestPupilNumber, p.pupilNumber);
    if (!groupNumbers.count(p.groupNumber))
      damage.note(PupilRecord::kFileName, n, "pupil " + std::to_string(p.pupilNumber) + " in a group that does not exist");
    if (p.playingTime < 0 || p.playingTime > 99)
      damage.note(PupilRecord::kFileName, n, "playing time " + std::to_string(p.playingTime) + " out of range");
    if (holdsNul(p.firstName) || holdsNul(p.surnamePrefix) || holdsNul(p.surname))
      damage.note(PupilRecord::kFileName, n, "name holds NUL bytes");
    if (!onlyGameLetters(p.ownGameMenu))
      damage.note(PupilRecord::kFileName, n, "own game menu holds characters that are no game letters");
  });
  if (!pupilsOk) return survey;

  const bool resultsOk = surveyFile<ResultRecord>(where, survey, survey.results, damage, [&](RecordNumber n, const ResultRecord& r) {
    // A result record has no number of its own to check, so unlike the visitors above this one
    // does not return early and checks every field.
    if (!pupilNumbers.count(r.pupilNumber))
      damage.note(ResultRecord::kFileName, n, "result of pupil " + std::to_string(r.pupilNumber) + " who is not in the pupil file");
    if (r.gameNumber < 1 || r.gameNumber > 25)
      damage.note(ResultRecord::kFileName, n, "game number " + std::to_string(r.gameNumber) + " out of range");
    if (r.level < 1 || r.level > 8)
      damage.note(ResultRecord::kFileName, n, "level " + std::to_string(r.level) + " out of range");
    if (r.score < 0) damage.note(ResultRecord::kFileName, n, "negative score " + std::to_string(r.score));
    // The month is taken only from a code inside the range, so a bad date gives one note and not
    // two.
    if (r.dateCode < 32 || r.dateCode > 30403)
      damage.note(ResultRecord::kFileName, n, "date code " + std::to_string(r.dateCode) + " out of range");
    else if (const int month = dateCodeMonth(r.dateCode); month < 1 || month > 12)
      damage.note(ResultRecord::kFileName, n,
                  "date code " + std::to_string(r.dateCode) + " has month " + std::to_string(month));
  });
  // If the results file could not be surveyed, the slot keeps its starting value of 1. writeResult
  // does not rely on it, since it looks for the end record itself.
  if (resultsOk) counters.nextResultSlot = survey.results.endPosition;
  return survey;
}

}  // namespace tov
