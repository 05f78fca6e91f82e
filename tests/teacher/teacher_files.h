// Data files written out field by field for the scripted runs of the teacher's part, and the
// keys that open it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_bytes.h"

namespace tov::testing {

// The start menu's B and the factory password; the main menu stands when the script goes on.
inline const std::string kOpenTeacherPart = "key B\ntype 4385QM\nexpect 6 30 HOOFDMENU\n";
// From the main menu back to the start menu and out of the program.
inline const std::string kLeaveProgram = "key s\nexpect 8 25 A - spelletjes spelen\nkey s\n";

inline const std::string kNoMenu(25, ' ');
inline const std::string kGroupEnd = groupBytes(kEnd, "EINDEIND", "", kEnd, 0);
inline const std::string kPupilEnd = pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0);
inline const std::string kResultEnd = resultBytes(kEnd, 0, 0, 0, 0);

inline std::string joined(const std::vector<std::string>& records) {
  std::string all;
  for (const auto& r : records) all += r;
  return all;
}

// Writes the three record files, each closed by an end record.
inline void writeDataFiles(const std::filesystem::path& dir, const std::vector<std::string>& groups,
                           const std::vector<std::string>& pupils, const std::vector<std::string>& results) {
  putFile(dir / "tovgroep.dat", joined(groups) + kGroupEnd);
  putFile(dir / "tovll.dat", joined(pupils) + kPupilEnd);
  putFile(dir / "tovres.dat", joined(results) + kResultEnd);
}

// A class of two groups and four pupils with results interleaved. Group 1 waits for pupil 2.
struct SmallSchool {
  std::vector<std::string> groups = {groupBytes(1, "Groep 5a", kAllGames, 2, 30),
                                     groupBytes(2, "Groep 6", kAllGames, kEnd, 25)};
  std::vector<std::string> pupils = {pupilBytes(1, 1, "Ans", "", "Jansen", "abc", 30),
                                     pupilBytes(2, 1, "Bas", "v.d.", "Berg", "", 30),
                                     pupilBytes(3, 2, "Cor", "", "Jansma", "", 20),
                                     pupilBytes(4, 1, "Dirk", "", "De Jansen", "", 30)};
  std::vector<std::string> results = {resultBytes(1, 3, 18000, 12, 2), resultBytes(2, 4, 18000, 7, 1),
                                      resultBytes(3, 5, 18001, 9, 3),  resultBytes(2, 6, 18001, 3, 1),
                                      resultBytes(4, 7, 18002, 15, 4), resultBytes(1, 8, 18002, 2, 1)};
  void write(const std::filesystem::path& dir) const { writeDataFiles(dir, groups, pupils, results); }
};

}  // namespace tov::testing
