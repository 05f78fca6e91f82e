// The data directory together with the counters the program keeps about its files, and the
// file operations on them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/data_files.h"

namespace tov {

// Lets callers pass one object where data_files.h asks for a directory and counters; the overloads
// below forward to the functions there. The counters start with their default values, so call
// prepareDataFiles before an operation that relies on them.
struct DataStore {
  // The write hook starts empty, so no write is held back until one is set.
  explicit DataStore(std::filesystem::path dir = ".") : where{std::move(dir), {}} {}

  DataDirectory where;
  // Set when the teacher's part is entered, kept up to date by the file operations.
  DataCounters counters;
};

inline DataSurvey prepareDataFiles(DataStore& d) { return prepareDataFiles(d.where, d.counters); }
inline DataStatus addGroup(DataStore& d, GroupRecord& group) { return addGroup(d.where, d.counters, group); }
inline DataStatus addPupil(DataStore& d, PupilRecord& pupil) { return addPupil(d.where, d.counters, pupil); }
inline DataStatus deletePupilResults(DataStore& d, std::int16_t pupilNumber) {
  return deletePupilResults(d.where, d.counters, pupilNumber);
}
// Takes a place in the file, counted from 1, whereas deletePupilResults takes a pupil number. The
// two drift apart once an earlier pupil is removed.
inline DataStatus deletePupilAt(DataStore& d, RecordNumber position) {
  return deletePupilAt(d.where, d.counters, position);
}
inline DataStatus deleteGroupAt(DataStore& d, RecordNumber position) {
  return deleteGroupAt(d.where, d.counters, position);
}
// Check status before using the list: a read that fails midway still returns the records of the
// earlier pieces.
inline RecordList<GroupRecord> readGroups(const DataStore& d) { return readRecords<GroupRecord>(d.where); }
inline RecordList<PupilRecord> readPupils(const DataStore& d) { return readRecords<PupilRecord>(d.where); }
// Needs no counters, since a rewrite keeps the record's number and place.
inline DataStatus rewriteGroupAt(DataStore& d, RecordNumber position, const GroupRecord& group) {
  return rewriteRecordAt(d.where, position, group);
}
inline DataStatus rewritePupilAt(DataStore& d, RecordNumber position, const PupilRecord& pupil) {
  return rewriteRecordAt(d.where, position, pupil);
}
inline DataStatus repairTurnPointers(DataStore& d, TurnRepair mode) { return repairTurnPointers(d.where, mode); }
inline DataStatus writeResult(DataStore& d, int pupilNumber, int gameNumber, int score, int level,
                              std::string& dateText) {
  return writeResult(d.where, d.counters, pupilNumber, gameNumber, score, level, dateText);
}

}  // namespace tov
