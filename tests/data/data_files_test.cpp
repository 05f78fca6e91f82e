/*
 * Checks the data-file layer byte by byte: a test puts known bytes in a directory, calls an
 * operation and compares what the file holds afterwards, stale records and odd bytes behind the
 * end mark included. The three files hold fixed-length records closed by an end record whose
 * number is kEnd. DataCounters, filled by prepareDataFiles, goes along with the calls that add or
 * delete. Two plain list routines serve as the model that removals are measured against. The later
 * tests turn to large, damaged and random files and to refused writes, after which the old bytes
 * must still be there.
 */
#include "data/data_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>

#include "data/data_bytes.h"
#include "support/harness.h"
#include "support/process.h"

namespace tov {
namespace {

using testing::fileBytes;
using testing::freshDirectory;
using testing::inChild;
using testing::groupBytes;
using testing::kAllGames;
using testing::kEnd;
using testing::pupilBytes;
using testing::putFile;
using testing::resultBytes;
using testing::visibleRecords;

// googletest builds a new fixture object for each test, so the counters start afresh and no test
// sees numbers handed out in another.
class DataFiles : public ::testing::Test {
 protected:
  // Has to stay declared before where: members are initialised in order of declaration, and where
  // is built from this path.
  std::filesystem::path dir = freshDirectory("data");
  DataDirectory where{dir, {}};
  DataCounters counters;

  std::filesystem::path groups() const { return dir / GroupRecord::kFileName; }
  std::filesystem::path pupils() const { return dir / PupilRecord::kFileName; }
  std::filesystem::path results() const { return dir / ResultRecord::kFileName; }

  // Leaves the group number alone, because addGroup hands it out and writes it into the record.
  // The turn is kEnd, meaning that no pupil is up next.
  static GroupRecord newGroup(const std::string& name) {
    GroupRecord g;
    g.groupName = name;
    g.gameMenu = kAllGames;
    g.nextTurn = kEnd;
    g.playingTime = 25;
    return g;
  }
  // The pupil number is likewise left to addPupil. The group comes in as an int and is narrowed to
  // the 16-bit field, so pass small numbers.
  static PupilRecord newPupil(const std::string& first, const std::string& surname, int group) {
    PupilRecord p;
    p.groupNumber = static_cast<std::int16_t>(group);
    p.firstName = first;
    p.surname = surname;
    p.playingTime = 25;
    return p;
  }
};

// Works for the three record types alike, since the number or end mark is in the first two bytes,
// low byte first.
bool isEndRecord(const std::string& r) { return r.compare(0, 2, testing::le16(kEnd)) == 0; }

// The record-by-record moves, done on a list of records: the layout the files must keep.
void moveDownInPlace(std::vector<std::string>& recs, std::size_t r) {
  // Here r counts from 1 and recs from 0, so recs[k] is the record behind number k. An end record
  // must stand behind record r, or the loop runs off the list. Removing 1 from A B . gives B . .
  // with the length unchanged: the old end record stays as a stale copy.
  for (std::size_t k = r;; ++k) {
    recs[k - 1] = recs[k];
    if (isEndRecord(recs[k - 1])) break;
  }
}
void removeMatchingInPlace(std::vector<std::string>& recs, const std::function<bool(const std::string&)>& match) {
  // k is the record being looked at, counted from 1, and g the number of matches so far. Removing
  // A from ABACAB. gives BCB. followed by the untouched AB. of the old list.
  std::size_t g = 0, k = 1;
  for (;;) {
    // Tested before the match, so the end record itself is never removed. It has already been
    // moved to its new place at the end of the previous round.
    if (isEndRecord(recs[k - 1])) break;
    if (match(recs[k - 1])) ++g;
    ++k;
    // Record k moves down by the g places that came free. The target lies below k, so the next
    // round still finds record k as it was.
    if (g > 0) recs[k - g - 1] = recs[k - 1];
  }
}
std::string joined(const std::vector<std::string>& recs) {
  std::string s;
  for (const auto& r : recs) s += r;
  return s;
}

TEST_F(DataFiles, RecordFileReadsWholeRecordsAndWritesNoHoles) {
  RecordFile<ResultRecord> f;
  ASSERT_TRUE(f.open(where).ok());
  EXPECT_TRUE(std::filesystem::exists(results())) << "opening creates a missing file";
  EXPECT_EQ(f.length(), 0);
  const ResultRecord r{3, 4, 900, 5, 6};
  // A write may replace a record or go directly behind the last one. On the empty file that means
  // record 1, so 2 is refused; with two records 3 would do and 4 is refused. Otherwise the file
  // would get a gap of bytes that were never written.
  EXPECT_EQ(f.write(2, r).fault, DataFault::noSuchRecord);
  ASSERT_TRUE(f.write(1, r).ok());
  ASSERT_TRUE(f.write(2, r).ok());
  EXPECT_EQ(f.write(4, r).fault, DataFault::noSuchRecord);
  EXPECT_EQ(f.length(), 20);
  f.close();
  // Two records of 10 bytes and 3 odd bytes make 23, which still counts as 2 whole records.
  putFile(results(), fileBytes(results()) + "xyz");
  ASSERT_TRUE(f.open(where).ok());
  EXPECT_EQ(f.length(), 23);
  EXPECT_EQ(f.wholeRecords(), 2);
  // Records count from 1, and record 3 has 3 of its 10 bytes. 1 << 62 times 10 does not fit in 64
  // bits, so a bounds check on the multiplied offset could be fooled.
  for (const RecordNumber n : {RecordNumber{0}, RecordNumber{3}, RecordNumber{-5}, RecordNumber{1} << 62})
    EXPECT_FALSE(f.read(n).has_value()) << n;
  ASSERT_TRUE(f.read(2).has_value());
  EXPECT_EQ(f.read(2)->score, 5);
  // Record 3 starts at byte 20, so it covers the three odd bytes and the file grows to 30.
  ASSERT_TRUE(f.write(3, r).ok()) << "one past the last whole record takes the odd bytes' place";
  EXPECT_EQ(fileBytes(results()), resultBytes(3, 4, 900, 5, 6) + resultBytes(3, 4, 900, 5, 6) + resultBytes(3, 4, 900, 5, 6));
}

TEST_F(DataFiles, FreshDirectoryGetsOneEndRecordInEachFile) {
  const DataSurvey s = prepareDataFiles(where, counters);
  ASSERT_TRUE(s.status.ok()) << s.status.detail;
  EXPECT_TRUE(s.damage.empty());
  EXPECT_TRUE(s.groups.created && s.pupils.created && s.results.created);
  EXPECT_EQ(fileBytes(groups()), groupBytes(kEnd, "EINDEIND", "", kEnd, 0));
  EXPECT_EQ(fileBytes(pupils()), pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
  EXPECT_EQ(fileBytes(results()), resultBytes(kEnd, 0, 0, 0, 0));
  EXPECT_EQ(counters.highestGroupNumber, 0);
  EXPECT_EQ(counters.highestPupilNumber, 0);
  // The next slot is the position of the end record itself: a new result takes that place and a
  // new end record goes behind it.
  EXPECT_EQ(counters.nextResultSlot, 1);

  // Entering again changes nothing.
  const std::string before = fileBytes(groups()) + fileBytes(pupils()) + fileBytes(results());
  const DataSurvey again = prepareDataFiles(where, counters);
  // The flag tells what this call did, so it is false once the file is there. A second end record
  // must not be added either.
  EXPECT_FALSE(again.groups.created);
  EXPECT_EQ(fileBytes(groups()) + fileBytes(pupils()) + fileBytes(results()), before);
}

TEST_F(DataFiles, FirstGroupGoesToRecordOneWithTheEndRecordBehindIt) {
  prepareDataFiles(where, counters);
  GroupRecord g = newGroup("Groep 8 Blauw");
  ASSERT_TRUE(addGroup(where, counters, g).ok());
  EXPECT_EQ(g.groupNumber, 1);
  EXPECT_EQ(counters.highestGroupNumber, 1);
  // The name field holds 10 characters, so the 13 of the name are cut to "Groep 8 Bl". The new end
  // record takes over the group's menu and playing time, 25 where the fresh file had 0, under its
  // own number and name.
  EXPECT_EQ(fileBytes(groups()), groupBytes(1, "Groep 8 Bl", kAllGames, kEnd, 25) +
                                     groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  GroupRecord second = newGroup("Groep 5a");
  ASSERT_TRUE(addGroup(where, counters, second).ok());
  EXPECT_EQ(second.groupNumber, 2);
  EXPECT_EQ(visibleRecords(groups(), GroupRecord::kLength).size(), 2u);
}

TEST_F(DataFiles, RemovingTheOnlyPupilLeavesTheEndRecordAndAStaleCopy) {
  prepareDataFiles(where, counters);
  PupilRecord p = newPupil("Jan", "De Vries", 1);
  ASSERT_TRUE(addPupil(where, counters, p).ok());
  // The end record is made from the pupil just added: group 1, "Jan" and 25 stay in it, while the
  // number and the surname are replaced.
  const std::string end = pupilBytes(kEnd, 1, "Jan", "", "Laatste leerling", "", 25);
  ASSERT_EQ(fileBytes(pupils()), pupilBytes(1, 1, "Jan", "", "De Vries", "", 25) + end);

  const Removal r = removeRecordAt<PupilRecord>(where, 1);
  ASSERT_TRUE(r.status.ok()) << r.status.detail;
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(r.endPosition, 1);
  // The end record moved from position 2 to 1 and the file kept its length, so the old one remains
  // as a second copy. The first end mark is the one that counts.
  EXPECT_EQ(fileBytes(pupils()), end + end);
  EXPECT_FALSE(std::filesystem::exists(ReplacementFile::pathFor(pupils())));
}

TEST_F(DataFiles, InterleavedResultsOfOnePupilGoAndTheOthersKeepTheirOrder) {
  // Pupil 1 has results at positions 1, 3 and 5. The end record is at 7, so the next slot is 7
  // before the deletion and 7 - 3 = 4 after it.
  putFile(results(), resultBytes(1, 3, 900, 10, 2) + resultBytes(2, 4, 900, 11, 3) + resultBytes(1, 5, 901, 12, 4) +
                         resultBytes(3, 6, 901, 13, 5) + resultBytes(1, 7, 902, 14, 6) +
                         resultBytes(2, 8, 902, 15, 7) + resultBytes(kEnd, 8, 902, 15, 7));
  prepareDataFiles(where, counters);
  ASSERT_EQ(counters.nextResultSlot, 7);
  ASSERT_TRUE(deletePupilResults(where, counters, 1).ok());
  EXPECT_EQ(counters.nextResultSlot, 4);
  EXPECT_EQ(fileBytes(results()),
            resultBytes(2, 4, 900, 11, 3) + resultBytes(3, 6, 901, 13, 5) + resultBytes(2, 8, 902, 15, 7) +
                resultBytes(kEnd, 8, 902, 15, 7) +
                // untouched from here: the old records 5 to 7
                resultBytes(1, 7, 902, 14, 6) + resultBytes(2, 8, 902, 15, 7) + resultBytes(kEnd, 8, 902, 15, 7));
}

TEST_F(DataFiles, RemovalsGiveTheLayoutOfRecordByRecordMoves) {
  // Letters are pupils' results; '.' the end record; after it stale records and odd bytes.
  const char* patterns[] = {"ABACAB.", "AAAA.", "BAAB.XY", "A.", "CAB.A.B", "ABC.xyz"};
  for (const char* pattern : patterns) {
    for (const int pupil : {1, 2, 3}) {
      SCOPED_TRACE(std::string(pattern) + " removing pupil " + std::to_string(pupil));
      std::vector<std::string> recs;
      std::string tail;
      // Records carry their index in the third field, so two results with the same letter still
      // differ and a wrong order shows. The second field is 1 before the end mark and 9 behind it.
      bool pastEnd = false;
      for (const char* c = pattern; *c; ++c) {
        // Capital X and Y have lower character codes than x, so they become whole stale records,
        // of pupils 24 and 25.
        if (*c >= 'x') tail += *c;  // bytes that make no whole record
        else if (*c == '.') recs.push_back(resultBytes(kEnd, 1, 2, 3, 4)), pastEnd = true;
        else recs.push_back(resultBytes(*c - 'A' + 1, pastEnd ? 9 : 1, 900 + static_cast<int>(recs.size()), 0, 1));
      }
      // Counts the records before the first end mark, which are the positions a removal may name.
      // CAB.A.B gives 3, although an A and a B stand further on.
      const std::size_t visible =
          static_cast<std::size_t>(std::find_if(recs.begin(), recs.end(), isEndRecord) - recs.begin());
      putFile(results(), joined(recs) + tail);
      auto expected = recs;
      removeMatchingInPlace(expected, [&](const std::string& r) { return r.compare(0, 2, testing::le16(pupil)) == 0; });
      ASSERT_TRUE(deletePupilResults(where, counters, static_cast<std::int16_t>(pupil)).ok());
      EXPECT_EQ(fileBytes(results()), joined(expected) + tail);

      // The slot must come from the file even if nothing was removed: for AAAA. the run for pupil
      // 1 leaves 1, and the run for pupil 2, who has no results there, must give 5.
      EXPECT_EQ(counters.nextResultSlot,
                static_cast<RecordNumber>(visibleRecords(results(), ResultRecord::kLength).size() + 1));
      for (std::size_t at = 1; at <= visible; ++at) {
        // The removal before this one changed the file, so every position starts again from the
        // full list.
        putFile(results(), joined(recs) + tail);
        auto one = recs;
        moveDownInPlace(one, at);
        ASSERT_TRUE(removeRecordAt<ResultRecord>(where, static_cast<RecordNumber>(at)).status.ok());
        EXPECT_EQ(fileBytes(results()), joined(one) + tail) << "record " << at;
        putFile(results(), joined(recs) + tail);
      }
    }
  }
}

TEST_F(DataFiles, RemovingARecordThatIsNotThereChangesNothing) {
  putFile(groups(), groupBytes(1, "A", "", kEnd, 25) + groupBytes(kEnd, "EINDEIND", "", kEnd, 25));
  const std::string before = fileBytes(groups());
  // Position 2 is the end record, which must not be removed or the file loses its mark, and 3 lies
  // behind the file. 1 << 60 times 119 overflows 64 bits, so the number has to be refused before
  // it becomes an offset.
  for (const RecordNumber at : {RecordNumber{0}, RecordNumber{-1}, RecordNumber{2}, RecordNumber{3}, RecordNumber{1} << 60}) {
    const Removal r = removeRecordAt<GroupRecord>(where, at);
    EXPECT_EQ(r.status.fault, DataFault::noSuchRecord) << at;
    EXPECT_EQ(fileBytes(groups()), before);
  }
  // This test puts no pupil file in place; the answer is still a missing record and not an open
  // failure.
  EXPECT_EQ(deletePupilAt(where, counters, 5).fault, DataFault::noSuchRecord);
}

TEST_F(DataFiles, ARecordIsRewrittenOnlyInThePlaceOfTheSameNumber) {
  putFile(groups(), groupBytes(1, "A", "", kEnd, 25) + groupBytes(2, "B", "", kEnd, 25) +
                        groupBytes(kEnd, "EINDEIND", "", kEnd, 25));
  const std::string before = fileBytes(groups());
  // Record 2 starts at byte 119, the length of one group record. The decoded record carries number
  // 2, so position 2 is the one place that may take it.
  GroupRecord renamed = GroupRecord::decode(std::span<const std::uint8_t, 119>(
      reinterpret_cast<const std::uint8_t*>(before.data() + 119), 119));
  renamed.groupName = "Groep 8";
  // Position 1 holds another group, 3 the end record and 0 nothing. Comparing numbers keeps a
  // position that went out of date, for instance after a removal moved the records, from
  // overwriting the wrong group.
  for (const RecordNumber at : {RecordNumber{1}, RecordNumber{3}, RecordNumber{0}}) {
    EXPECT_EQ(rewriteRecordAt(where, at, renamed).fault, DataFault::noSuchRecord) << at;
    EXPECT_EQ(fileBytes(groups()), before);
  }
  ASSERT_TRUE(rewriteRecordAt(where, 2, renamed).ok());
  // Names come back filled up to 10 characters with blanks. The list counts from 0, so at(1) is
  // record 2.
  EXPECT_EQ(readRecords<GroupRecord>(where).records.at(1).groupName, "Groep 8   ");
  EXPECT_EQ(fileBytes(groups()).substr(119, 119), groupBytes(2, "Groep 8", "", kEnd, 25));
}

// A pointer holds the number of the pupil whose turn is next, or kEnd for none. followRemoved
// takes the group's first number not below the pointer: with 2 deleted, pointer 2 becomes 3; with
// 3 deleted and 1 and 2 left, pointer 3 becomes kEnd. restartCompleted sets pointers at kEnd to
// the group's first pupil and leaves the others. A group without pupils keeps kEnd.
TEST_F(DataFiles, TurnPointersFollowThePupilFile) {
  const int E = kEnd;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pupils;  // number, group
    std::vector<int> pointers;                // of groups 1 to 4; group 3 has no pupils
    TurnRepair mode;
    std::vector<int> expected;
  };
  const std::vector<std::pair<int, int>> all = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 4}};
  const Case cases[] = {
      {"finished groups restart with their first pupil", all, {E, 5, E, E}, TurnRepair::restartCompleted, {1, 5, E, 6}},
      {"pending turns stay", all, {2, 5, E, 6}, TurnRepair::followRemoved, {2, 5, E, 6}},
      {"a deleted pupil's turn goes to the next of the group",
       {{1, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 4}}, {2, 4, E, 6}, TurnRepair::followRemoved, {3, 4, E, 6}},
      {"after the group's last pupil is deleted the pointer is cleared",
       {{1, 1}, {2, 1}, {4, 2}, {6, 4}}, {3, 5, E, 6}, TurnRepair::followRemoved, {E, E, E, 6}},
      {"and the next cycle starts with the first pupil",
       {{1, 1}, {2, 1}, {4, 2}, {6, 4}}, {E, E, E, 6}, TurnRepair::restartCompleted, {1, 4, E, 6}},
      {"a pupil moved to another group leaves the pointer",
       {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 1}, {6, 4}}, {1, 5, E, 6}, TurnRepair::followRemoved, {1, E, E, 6}},
      {"a nonsense pointer goes to the first pupil", all, {-300, 5, E, 6}, TurnRepair::followRemoved, {1, 5, E, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string p, g, expected;
    for (const auto& [number, group] : c.pupils) p += pupilBytes(number, group, "Kind", "", "Naam", "", 25);
    // The end record has a group number too, 4 here, but it must not be taken for a pupil of that
    // group.
    p += pupilBytes(E, 4, "Kind", "", "Laatste leerling", "", 25);
    for (int i = 0; i < 4; ++i) {
      std::string record = groupBytes(i + 1, "Groep", kAllGames, c.pointers[i], 25);
      record.replace(60, 3, "xyz");  // garbage in the blanks of the turn field
      g += record;
      // Groups the repair looks at are written back clean; mode 1 passes pending turns by.
      const bool looked = c.mode == TurnRepair::followRemoved || c.pointers[i] == E;
      expected += looked ? groupBytes(i + 1, "Groep", kAllGames, c.expected[i], 25) : record;
    }
    // A stale record of group 2, with a turn of 3, stands behind the end mark. It has to come
    // through unchanged, so the repair must stop at the mark.
    const std::string end = groupBytes(E, "EINDEIND", kAllGames, E, 25) + groupBytes(2, "Stale", "", 3, 1);
    putFile(pupils(), p);
    putFile(groups(), g + end);
    ASSERT_TRUE(repairTurnPointers(where, c.mode).ok());
    EXPECT_EQ(fileBytes(groups()), expected + end);
  }
}

TEST_F(DataFiles, NumbersStopBelowTheEndMark) {
  for (const bool pupil : {false, true}) {
    SCOPED_TRACE(pupil ? "pupils" : "groups");
    const auto file = pupil ? pupils() : groups();
    // 32765 is two below the end mark 32767, so one number is left, 32766. A record numbered 32767
    // would read as the end of the file and hide what follows.
    putFile(file, pupil ? pupilBytes(32765, 1, "A", "", "B", "", 25) + pupilBytes(kEnd, 1, "A", "", "Laatste leerling", "", 25)
                        : groupBytes(32765, "A", "", kEnd, 25) + groupBytes(kEnd, "EINDEIND", "", kEnd, 25));
    DataCounters c;
    prepareDataFiles(where, c);
    // Makes a new record on each call and returns the number that the add function wrote into it.
    // The counters are a parameter so that the same add can run with a set that was never filled.
    auto add = [&](DataCounters& cs) {
      GroupRecord g = newGroup("G");
      PupilRecord p = newPupil("P", "Q", 1);
      const DataStatus s = pupil ? addPupil(where, cs, p) : addGroup(where, cs, g);
      return std::pair(s, pupil ? p.pupilNumber : g.groupNumber);
    };
    const auto [first, number] = add(c);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(number, 32766);
    const std::string full = fileBytes(file);
    const DataStatus refused = add(c).first;
    EXPECT_EQ(refused.fault, DataFault::numbersUsedUp);
    // The notice has to name the kind that ran out: leerlingen are pupils, groepen are groups.
    EXPECT_NE(refused.notice().find(pupil ? "leerlingen" : "groepen"), std::string::npos);
    EXPECT_EQ(fileBytes(file), full);
    EXPECT_EQ(pupil ? c.highestPupilNumber : c.highestGroupNumber, 32766);
    // A counter that was never set is no way round it.
    DataCounters unset;
    EXPECT_EQ(add(unset).first.fault, DataFault::numbersUsedUp);
    EXPECT_EQ(fileBytes(file), full);
  }
}

TEST_F(DataFiles, WriteResultSetsTheYearAndAppendsAtTheFilesEnd) {
  putFile(results(), resultBytes(1, 1, 32, 5, 1) + resultBytes(2, 1, 32, 6, 1) + resultBytes(kEnd, 1, 32, 6, 1));
  counters.nextResultSlot = 1;  // out of step: the file's own end record decides
  std::string date = "03-05-1985";
  ASSERT_TRUE(writeResult(where, counters, 4, 3, 17, 5, date).ok());
  // The caller's own text is corrected as well, not just the stored code, because the date goes in
  // by reference.
  EXPECT_EQ(date, "03-05-1990");
  EXPECT_EQ(counters.nextResultSlot, 4);
  // The file's end record was at position 3, so the result goes there and the new end record to 4,
  // with the result's other fields carried over. The stored date is 0 * 500 + 3 * 31 + 5 = 98.
  EXPECT_EQ(fileBytes(results()), resultBytes(1, 1, 32, 5, 1) + resultBytes(2, 1, 32, 6, 1) +
                                      resultBytes(4, 3, 98, 17, 5) + resultBytes(kEnd, 3, 98, 17, 5));
  std::string today = "12-31-2050";
  // A result under pupil number kEnd would itself be an end mark. 0 is refused as well, since
  // numbers are handed out from 1.
  EXPECT_EQ(writeResult(where, counters, kEnd, 3, 1, 1, today).fault, DataFault::noSuchRecord);
  EXPECT_EQ(writeResult(where, counters, 0, 3, 1, 1, today).fault, DataFault::noSuchRecord);
  EXPECT_EQ(counters.nextResultSlot, 4);
  // A score the 16-bit field cannot hold (a damaged game; a long super-fast race stays far below).
  ASSERT_TRUE(writeResult(where, counters, 4, 12, 40000, 8, today).ok());
  // 40000 is held at 32767, the highest signed 16-bit value; plain narrowing would store -25536.
  // The date code is 60 * 500 + 12 * 31 + 31 = 30403, which still fits.
  EXPECT_EQ(visibleRecords(results(), ResultRecord::kLength).back(), resultBytes(4, 12, 30403, 32767, 8));
}

TEST_F(DataFiles, ResultsFileBeyond32767RecordsKeepsWorking) {
  // Numbers inside a record are 16 bits wide, but positions and counts of records must not be:
  // this file goes well past 32767.
  constexpr int kCount = 40000;
  std::string bytes;
  std::vector<std::string> kept;
  for (int i = 0; i < kCount; ++i) {
    const std::string r = resultBytes(1 + i % 7, 1 + i % 25, 9000 + i % 300, i % 100, 1 + i % 8);
    bytes += r;
    // i % 7 == 2 is pupil 3, whose 5714 results are deleted below. With the one added later 34287
    // are kept, so the next slot, 34288, is beyond 32767 even then.
    if (i % 7 != 2) kept.push_back(r);
  }
  putFile(results(), bytes + resultBytes(kEnd, 0, 0, 0, 0));
  const DataSurvey s = prepareDataFiles(where, counters);
  ASSERT_TRUE(s.status.ok());
  EXPECT_EQ(s.results.records, kCount);
  EXPECT_EQ(counters.nextResultSlot, kCount + 1);

  std::string date = "09-01-2025";
  ASSERT_TRUE(writeResult(where, counters, 1, 25, 40, 3, date).ok());
  EXPECT_EQ(counters.nextResultSlot, kCount + 2);
  kept.push_back(resultBytes(1, 25, 500 * 35 + 31 * 9 + 1, 40, 3));

  ASSERT_TRUE(deletePupilResults(where, counters, 3).ok());
  EXPECT_EQ(counters.nextResultSlot, static_cast<RecordNumber>(kept.size() + 1));
  EXPECT_EQ(visibleRecords(results(), ResultRecord::kLength), kept);
}

TEST_F(DataFiles, DamagedFilesReadToTheirLastWholeRecord) {
  struct Case {
    const char* what;
    std::filesystem::path file;
    std::string bytes;
    std::size_t visible;
    const char* damage;  // part of the note
  };
  const std::string g1 = groupBytes(1, "A", kAllGames, kEnd, 25), g2 = groupBytes(2, "B", kAllGames, kEnd, 25);
  const std::string p1 = pupilBytes(1, 1, "Jan", "", "Jansen", "", 25);
  const std::string r1 = resultBytes(1, 1, 900, 1, 1);
  // In the pupil file 33 bytes of a second record remain, so just the first record counts. The
  // last case has 7 bytes where a result needs 10, so no record is visible, but the file must
  // still get its end record.
  const Case cases[] = {
      {"groups without an end record", groups(), g1 + g2, 2, "ends without an end record"},
      {"pupils cut off inside a record", pupils(), p1 + p1.substr(0, 33), 1, "ends without an end record"},
      {"results with odd bytes behind the end", results(), r1 + resultBytes(kEnd, 0, 0, 0, 0) + "abc", 1,
       "not a whole number of records"},
      {"results shorter than one record", results(), "\x01\x02\x03\x04\x05\x06\x07", 0, "shorter than one record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The three files start out sound and then one is replaced, so the first damage note has to be
    // about that one.
    putFile(groups(), g1 + groupBytes(kEnd, "EINDEIND", "", kEnd, 0));
    putFile(pupils(), p1 + pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
    putFile(results(), r1 + resultBytes(kEnd, 0, 0, 0, 0));
    putFile(c.file, c.bytes);
    const std::size_t length = c.file == groups() ? GroupRecord::kLength : c.file == pupils() ? PupilRecord::kLength
                                                                                              : ResultRecord::kLength;
    const DataSurvey s = prepareDataFiles(where, counters);
    ASSERT_TRUE(s.status.ok()) << s.status.detail;
    ASSERT_FALSE(s.damage.empty());
    EXPECT_EQ(s.damage.front().fileName, c.file.filename().string());
    EXPECT_NE(s.damage.front().what.find(c.damage), std::string::npos) << s.damage.front().what;
    // Preparing also repairs: afterwards the end mark is there and the whole records before the
    // damage are still visible.
    EXPECT_TRUE(testing::hasEndRecord(c.file, length));
    EXPECT_EQ(visibleRecords(c.file, length).size(), c.visible);
    // Additions go on from there.
    GroupRecord g = newGroup("C");
    PupilRecord p = newPupil("Piet", "Pietersen", 1);
    std::string date = "09-01-2025";
    ASSERT_TRUE(addGroup(where, counters, g).ok());
    ASSERT_TRUE(addPupil(where, counters, p).ok());
    ASSERT_TRUE(writeResult(where, counters, 1, 2, 3, 4, date).ok());
    EXPECT_EQ(visibleRecords(c.file, length).size(), c.visible + 1);
    // Numbering goes on from the highest number found. The damaged group file keeps groups 1 and
    // 2, so the new one is 3; the pupil file keeps 1, so the new one is 2.
    EXPECT_EQ(visibleRecords(c.file, length).back(), c.file == groups()   ? groupBytes(3, "C", kAllGames, kEnd, 25)
                                                     : c.file == pupils() ? pupilBytes(2, 1, "Piet", "", "Pietersen", "", 25)
                                                                          : resultBytes(1, 2, 17780, 3, 4));
  }
}

TEST_F(DataFiles, GarbageNeverBreaksTheRules) {
  // The fixed seed makes a failing round come back when the test is run again with the same
  // library.
  std::mt19937 rng(2025);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& [file, length] : {std::pair(groups(), GroupRecord::kLength), std::pair(pupils(), PupilRecord::kLength),
                                       std::pair(results(), ResultRecord::kLength)}) {
      // Lengths from 0 to 3000 give empty files, files shorter than a record and files that break
      // off inside one.
      std::string bytes(std::uniform_int_distribution<int>(0, 3000)(rng), '\0');
      for (char& c : bytes) c = static_cast<char>(rng());
      // Now and then an end mark in the middle, with stale records behind it.
      if (bytes.size() > 4 * length && round % 3 == 0) bytes.replace(2 * length, 2, "\xFF\x7F");
      // Small numbers and pupils of the groups, so that the operations find something to do.
      for (std::size_t at = 0; at + length <= bytes.size(); at += length)
        if (rng() % 2) bytes.replace(at, 4, testing::le16(static_cast<int>(rng() % 5)) + testing::le16(static_cast<int>(rng() % 5)));
      putFile(file, bytes);
    }
    DataCounters c;
    const DataSurvey s = prepareDataFiles(where, c);
    ASSERT_TRUE(s.status.ok()) << s.status.detail;
    // Random numbers can be negative or equal to the end mark; neither may become the highest
    // number, from which the next one is counted.
    EXPECT_GE(c.highestGroupNumber, 0);
    EXPECT_LE(c.highestGroupNumber, 32766);
    EXPECT_LE(c.highestPupilNumber, 32766);
    EXPECT_EQ(c.nextResultSlot, static_cast<RecordNumber>(visibleRecords(results(), ResultRecord::kLength).size() + 1));

    GroupRecord g = newGroup("G");
    PupilRecord p = newPupil("P", "Q", 1);
    std::string date = "09-01-2025";
    const auto added = addGroup(where, c, g);
    // The random bytes may already contain 32766. Then no number is left, and refusing is the
    // correct outcome.
    EXPECT_TRUE(added.ok() || added.fault == DataFault::numbersUsedUp);
    const auto addedPupil = addPupil(where, c, p);
    EXPECT_TRUE(addedPupil.ok() || addedPupil.fault == DataFault::numbersUsedUp);
    // Comes before the deletion for pupil 1, so that there is at least one result to remove.
    EXPECT_TRUE(writeResult(where, c, 1, 2, 3, 4, date).ok());
    EXPECT_TRUE(repairTurnPointers(where, TurnRepair::followRemoved).ok());
    EXPECT_TRUE(repairTurnPointers(where, TurnRepair::restartCompleted).ok());
    EXPECT_TRUE(deletePupilResults(where, c, 1).ok());
    const auto deleted = deleteGroupAt(where, c, 1);
    EXPECT_TRUE(deleted.ok() || deleted.fault == DataFault::noSuchRecord);
    // The slot must agree with the file after the whole chain of changes, not just after
    // preparing.
    EXPECT_EQ(c.nextResultSlot, static_cast<RecordNumber>(visibleRecords(results(), ResultRecord::kLength).size() + 1));
    for (const auto& [file, length] : {std::pair(groups(), GroupRecord::kLength), std::pair(pupils(), PupilRecord::kLength),
                                       std::pair(results(), ResultRecord::kLength)})
      EXPECT_TRUE(testing::hasEndRecord(file, length)) << file;
  }
}

TEST_F(DataFiles, SomethingElseInThePlaceOfADataFileIsRefused) {
  std::filesystem::create_directories(results());
  // Opening a FIFO for reading normally waits for a writer, so this also shows that the refusal
  // comes without hanging. With both places taken, the pupil file is the one reported; the results
  // file gets its turn once the FIFO is gone.
  ASSERT_EQ(::mkfifo(pupils().c_str(), 0600), 0);
  DataSurvey s = prepareDataFiles(where, counters);
  EXPECT_EQ(s.status.fault, DataFault::cannotOpen);
  EXPECT_EQ(s.status.fileName, "tovll.dat");
  EXPECT_EQ(s.status.notice(), "Het bestand tovll.dat kan niet worden geopend.");
  std::filesystem::remove(pupils());
  s = prepareDataFiles(where, counters);
  EXPECT_EQ(s.status.fault, DataFault::cannotOpen);
  EXPECT_EQ(s.status.fileName, "tovres.dat");
}

TEST_F(DataFiles, FullDiskLeavesTheFilesAsTheyWere) {
  prepareDataFiles(where, counters);
  std::string date = "09-01-2025";
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(writeResult(where, counters, 1 + i % 2, 1, i, 1, date).ok());
  const std::string before = fileBytes(results());
  // The limit is set in a child process, so it does not bind the rest of the tests. Crossing it
  // raises SIGXFSZ, which would end the process; with the signal ignored the write fails with an
  // error instead. The child returns 0 if that error became the expected fault and notice.
  auto limited = [&](std::function<DataStatus()> op, rlim_t limit) {
    return inChild([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit r{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &r);
      const DataStatus s = op();
      return s.fault == DataFault::cannotWrite && s.notice() == "Het bestand tovres.dat kan niet worden geschreven." ? 0 : 1;
    });
  };
  // Five results and the end record take 60 bytes. The limit of 64 lets the new result replace the
  // old end record at byte 50, but the new end record, bytes 60 to 69, does not fit. The file must
  // then be put back as it was.
  EXPECT_EQ(limited([&] { return writeResult(where, counters, 1, 1, 1, 1, date); }, before.size() + 4), 0);
  EXPECT_EQ(fileBytes(results()), before);
  // The replacement needs the full 60 bytes and may have 30, so it fails before it can take the
  // place of the results file.
  EXPECT_EQ(limited([&] { return deletePupilResults(where, counters, 1); }, before.size() / 2), 0);
  EXPECT_EQ(fileBytes(results()), before);
  EXPECT_FALSE(std::filesystem::exists(ReplacementFile::pathFor(results())));
}

TEST_F(DataFiles, MissingPermissionIsReportedAndNothingIsWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  prepareDataFiles(where, counters);
  GroupRecord g = newGroup("A");
  ASSERT_TRUE(addGroup(where, counters, g).ok());
  std::string date = "09-01-2025";
  ASSERT_TRUE(writeResult(where, counters, 1, 1, 1, 1, date).ok());

  // Read permission alone is enough to prepare a sound file, but adding a group needs to write.
  std::filesystem::permissions(groups(), std::filesystem::perms::owner_read);
  const std::string groupsBefore = fileBytes(groups());
  GroupRecord h = newGroup("B");
  const DataStatus s = addGroup(where, counters, h);
  EXPECT_EQ(s.fault, DataFault::cannotWrite);
  EXPECT_EQ(s.notice(), "Het bestand tovgroep.dat kan niet worden geschreven.");
  EXPECT_EQ(fileBytes(groups()), groupsBefore);
  EXPECT_TRUE(prepareDataFiles(where, counters).status.ok()) << "a sound read-only file can still be read";

  // A directory that takes no new files: the replacement of a removal cannot be made.
  const std::string resultsBefore = fileBytes(results());
  // The results file itself is still writable here, so the failure comes from the directory.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(deletePupilResults(where, counters, 1).fault, DataFault::cannotWrite);
  // Write permission is given back so that the directory can be emptied again.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(fileBytes(results()), resultsBefore);

  const auto closed = freshDirectory("closed");
  // This directory has no data files yet and takes none, so creating the first one fails, and that
  // counts as cannotOpen.
  std::filesystem::permissions(closed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(prepareDataFiles(DataDirectory{closed, {}}, counters).status.fault, DataFault::cannotOpen);
  std::filesystem::permissions(closed, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace tov
