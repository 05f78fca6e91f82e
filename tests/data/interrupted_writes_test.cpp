// Every addition and removal stopped after each single write, by a failing write and by the
// process dying on the spot: the files must read as a whole state, old or new, every time, and
// the change must go through when it is tried again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "data/data_bytes.h"
#include "data/data_files.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/stopped_write.h"

namespace tov {
namespace {

using testing::fileBytes;
using testing::kAllGames;
using testing::kEnd;
using testing::visibleRecords;

// One state of the data as raw record strings. The defaulted comparison looks at all three lists
// element by element, so a moved, lost or altered record makes two states differ.
struct Visible {
  std::vector<std::string> groups, pupils, results;
  bool operator==(const Visible&) const = default;
};

// Reads the three files from disk at each call, so a call from inside the write hook shows what a
// program starting at that moment would find.
Visible visibleIn(const std::filesystem::path& dir) {
  return {visibleRecords(dir / GroupRecord::kFileName, GroupRecord::kLength),
          visibleRecords(dir / PupilRecord::kFileName, PupilRecord::kLength),
          visibleRecords(dir / ResultRecord::kFileName, ResultRecord::kLength)};
}

// Stricter than comparing visible records: it also takes in the end records and whatever else the
// files hold. The retried change must match the undisturbed one in this too.
std::string allBytes(const std::filesystem::path& dir) {
  return fileBytes(dir / GroupRecord::kFileName) + "|" + fileBytes(dir / PupilRecord::kFileName) + "|" +
         fileBytes(dir / ResultRecord::kFileName);
}

// Every file is whole records with an end record among them.
void expectSound(const std::filesystem::path& dir, bool endRecords = true) {
  for (const auto& [name, length] : {std::pair(GroupRecord::kFileName, GroupRecord::kLength),
                                     std::pair(PupilRecord::kFileName, PupilRecord::kLength),
                                     std::pair(ResultRecord::kFileName, ResultRecord::kLength)}) {
    const std::string bytes = fileBytes(dir / name);
    // A record written only in part would leave a remainder here.
    EXPECT_EQ(bytes.size() % length, 0u) << name;
    if (endRecords) {
      EXPECT_TRUE(testing::hasEndRecord(dir / name, length)) << name;
    }
  }
}

// Low byte first. The casts matter because char may be signed: bytes FE FF must give 0xFFFE, which
// is -2, without sign bits from the low byte spilling into the high one. The record needs at least
// two bytes.
std::int16_t numberOf(const std::string& record) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(record[0]) | (static_cast<unsigned char>(record[1]) << 8));
}
// Bytes 2 and 3, which in a pupil record hold the group number.
std::int16_t secondNumberOf(const std::string& record) { return numberOf(record.substr(2)); }

// Results belong to pupils in the file and pupils to groups in the file.
bool connected(const Visible& v) {
  // Groups must be collected before the pupils are checked, and pupils before the results. A group
  // without pupils or a pupil without results is fine; only a reference to something absent fails.
  std::set<std::int16_t> groups, pupils;
  for (const auto& g : v.groups) groups.insert(numberOf(g));
  for (const auto& p : v.pupils) {
    if (!groups.count(secondNumberOf(p))) return false;
    pupils.insert(numberOf(p));
  }
  return std::all_of(v.results.begin(), v.results.end(), [&](const auto& r) { return pupils.count(numberOf(r)) > 0; });
}

struct Operation {
  const char* what;
  // Runs many times on separate copies, so it may depend on nothing but the directory and counters
  // it is handed.
  std::function<DataStatus(const DataDirectory&, DataCounters&)> run;
  // Whether a state seen between two writes is allowed; single changes allow only old or new.
  std::function<bool(const Visible& state, const Visible& before, const Visible& after)> allowed;
  // Applied to the base before any copy is made, so the clean run and each trial start from the
  // same damage.
  std::function<void(const std::filesystem::path&)> damageFirst = nullptr;
};

bool oldOrNew(const Visible& s, const Visible& before, const Visible& after) { return s == before || s == after; }

// Whether `part` is `whole` with some records left out, the rest in their order.
bool keptInOrder(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  // The search never goes back. With A B C as the whole, A C is found, but C A fails because the
  // search for A starts behind C. An empty part is accepted.
  auto at = whole.begin();
  for (const auto& r : part) {
    at = std::find(at, whole.end(), r);
    if (at == whole.end()) return false;
    // Stepping past the match keeps one record in the whole from serving for two equal ones in the
    // part.
    ++at;
  }
  return true;
}

// A removal in steps: each state lies between the old and the new one, with nothing else lost,
// and no record points at one that is gone.
bool inBetween(const Visible& s, const Visible& before, const Visible& after) {
  // For each file, the first check rules out records that were added or reordered, the second
  // rules out the loss of a record that should survive the removal.
  return connected(s) && keptInOrder(s.groups, before.groups) && keptInOrder(after.groups, s.groups) &&
         keptInOrder(s.pupils, before.pupils) && keptInOrder(after.pupils, s.pupils) &&
         keptInOrder(s.results, before.results) && keptInOrder(after.results, s.results);
}

class InterruptedWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    base = testing::freshDirectory("base");
    const DataDirectory where{base, {}};
    prepareDataFiles(where, counters);
    for (const char* name : {"Groep 3", "Groep 4"}) {
      GroupRecord g;
      g.groupName = name;
      g.gameMenu = kAllGames;
      g.playingTime = 25;
      ASSERT_TRUE(addGroup(where, counters, g).ok());
    }
    // Three pupils share one group and one has the other, so deleting either group has pupils to
    // take along and pupils to leave alone.
    for (const auto& [first, group] : {std::pair("Ans", 1), std::pair("Bas", 2), std::pair("Cor", 1), std::pair("Dirk", 1)}) {
      PupilRecord p;
      p.firstName = first;
      p.surname = "Jansen";
      p.groupNumber = static_cast<std::int16_t>(group);
      p.playingTime = 25;
      ASSERT_TRUE(addPupil(where, counters, p).ok());
    }
    std::string date = "09-01-2025";
    // Pupil 1 comes first, fourth and last, so removing those results must pick them out from
    // between the others'.
    for (const int pupil : {1, 2, 3, 1, 4, 2, 1})
      ASSERT_TRUE(writeResult(where, counters, pupil, pupil + 2, 10 * pupil, 3, date).ok());
  }

  std::filesystem::path copyOfBase(const std::string& name) {
    const auto dir = testing::freshDirectory(name);
    std::filesystem::copy(base, dir, std::filesystem::copy_options::recursive);
    return dir;
  }

  void exercise(const Operation& op) {
    SCOPED_TRACE(op.what);
    if (op.damageFirst) op.damageFirst(base);
    const Visible before = visibleIn(base);

    // A run without trouble, seeing the state before each of its writes.
    const auto clean = copyOfBase("clean");
    // What is kept after each write is what a copy of the files stored away at that moment
    // (the browser's storage) holds when the program goes no further.
    std::vector<Visible> seen, kept;
    DataCounters cleanCounters = counters;
    const DataStatus done = op.run(DataDirectory{clean,
                                                 [&](std::string_view) {
                                                   seen.push_back(visibleIn(clean));
                                                   return true;
                                                 },
                                                 [&] {
                                                   kept.push_back(visibleIn(clean));
                                                   return true;
                                                 }},
                                   cleanCounters);
    ASSERT_TRUE(done.ok()) << done.detail;
    const Visible after = visibleIn(clean);
    const std::string afterBytes = allBytes(clean);
    ASSERT_FALSE(seen.empty());
    ASSERT_NE(before, after);
    for (const Visible& s : seen) EXPECT_TRUE(op.allowed(s, before, after));
    // The change is kept in full before the operation returns.
    ASSERT_FALSE(kept.empty());
    for (const Visible& s : kept) EXPECT_TRUE(op.allowed(s, before, after));
    EXPECT_TRUE(kept.back() == after);

    for (std::size_t writes = 0; writes < seen.size(); ++writes) {
      for (const bool dies : {false, true}) {
        SCOPED_TRACE((dies ? "dying after " : "failing after ") + std::to_string(writes) + " writes");
        const auto work = copyOfBase("work");
        DataCounters c = counters;
        const DataDirectory where{work, testing::stopAtWrite(writes, dies)};
        if (dies) {
          ASSERT_EQ(testing::inChild([&] {
                      op.run(where, c);
                      return 1;  // the write that should have stopped it never came
                    }),
                    0);
        } else {
          const DataStatus s = op.run(where, c);
          EXPECT_EQ(s.fault, DataFault::cannotWrite);
          EXPECT_NE(s.notice().find("kan niet worden geschreven"), std::string::npos);
          EXPECT_FALSE(std::filesystem::exists(ReplacementFile::pathFor(work / s.fileName)));
        }
        // A file that came without its end record has one from the first write on.
        const bool stillDamaged = op.damageFirst && writes == 0;
        expectSound(work, !stillDamaged);
        EXPECT_TRUE(visibleIn(work) == seen[writes]);

        // The teacher's part is entered again and the change is made once more.
        DataCounters again;
        const DataSurvey survey = prepareDataFiles(DataDirectory{work, {}}, again);
        ASSERT_TRUE(survey.status.ok());
        for (const DamageNote& d : survey.damage)
          EXPECT_TRUE(stillDamaged && d.repaired && d.what == "ends without an end record") << d.what;
        for (const DamageNote& r : survey.repaired)
          EXPECT_NE(r.what.find("unfinished change"), std::string::npos) << r.what;
        ASSERT_TRUE(op.run(DataDirectory{work, {}}, again).ok());
        EXPECT_EQ(allBytes(work), afterBytes);
      }
    }
  }

  std::filesystem::path base;
  DataCounters counters;
};

GroupRecord groupNamed(const char* name) {
  GroupRecord g;
  g.groupName = name;
  g.gameMenu = kAllGames;
  g.playingTime = 25;
  return g;
}

TEST_F(InterruptedWrites, AddingAGroup) {
  exercise({"group", [](const DataDirectory& w, DataCounters& c) {
              GroupRecord g = groupNamed("Groep 8");
              return addGroup(w, c, g);
            },
            oldOrNew});
}

TEST_F(InterruptedWrites, AddingAGroupToAFileThatLostItsEndRecord) {
  exercise({"group", [](const DataDirectory& w, DataCounters& c) {
              GroupRecord g = groupNamed("Groep 8");
              return addGroup(w, c, g);
            },
            oldOrNew, [](const std::filesystem::path& dir) {
              const auto path = dir / GroupRecord::kFileName;
              // Keeps the two group records from SetUp and cuts off everything behind them, the
              // end record included.
              testing::putFile(path, fileBytes(path).substr(0, 2 * GroupRecord::kLength));
            }});
}

TEST_F(InterruptedWrites, AddingAPupil) {
  exercise({"pupil", [](const DataDirectory& w, DataCounters& c) {
              PupilRecord p;
              p.firstName = "Eva";
              p.surname = "De Vries";
              p.groupNumber = 2;
              return addPupil(w, c, p);
            },
            oldOrNew});
}

TEST_F(InterruptedWrites, WritingAResult) {
  exercise({"result", [](const DataDirectory& w, DataCounters& c) {
              std::string date = "09-02-2025";
              return writeResult(w, c, 3, 12, 40, 1, date);
            },
            oldOrNew});
}

TEST_F(InterruptedWrites, RemovingOneRecord) {
  // Both groups have pupils, so this leaves pupils without their group. That is why oldOrNew is
  // used: inBetween would reject the new state as not connected.
  exercise({"group record", [](const DataDirectory& w, DataCounters&) { return removeRecordAt<GroupRecord>(w, 1).status; },
            oldOrNew});
}

TEST_F(InterruptedWrites, DeletingAPupilsResults) {
  // All results of the pupil must go in one step; a state with one or two of the three gone is
  // neither old nor new.
  exercise({"results", [](const DataDirectory& w, DataCounters& c) { return deletePupilResults(w, c, 1); }, oldOrNew});
}

TEST_F(InterruptedWrites, DeletingAPupil) {
  // Results may be gone while their pupil is still there, but not the other way round, as
  // connected would fail.
  exercise({"pupil", [](const DataDirectory& w, DataCounters& c) { return deletePupilAt(w, c, 1); }, inBetween});
}

TEST_F(InterruptedWrites, DeletingAGroupWithItsPupils) {
  // The same rule one level up: a group may disappear only when no pupil in the file refers to it
  // any more.
  exercise({"group", [](const DataDirectory& w, DataCounters& c) { return deleteGroupAt(w, c, 1); }, inBetween});
}

}  // namespace
}  // namespace tov
