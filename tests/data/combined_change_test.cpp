#include "data/combined_change.h"

#include <gtest/gtest.h>

#include "data/data_bytes.h"
#include "data/data_files.h"
#include "support/harness.h"

namespace tov {
namespace {

using namespace testing;

// A change that was cut off after its marker is finished when the files are prepared; the
// marker can only name record files, whatever else stands in it.
TEST(CombinedChange, AMarkedChangeIsFinishedAndTheMarkerNamesRecordFilesOnly) {
  const auto dir = freshDirectory("combined");
  const std::string oldPupils = pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0);
  const std::string newPupils = pupilBytes(1, 1, "Jan", "", "Vos", "", 25) + pupilBytes(kEnd, 1, "Jan", "", "Laatste leerling", "", 25);
  putFile(dir / "tovgroep.dat", groupBytes(1, "Groep 5", kAllGames, kEnd, 25) + groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  putFile(dir / "tovll.dat", oldPupils);
  putFile(dir / "tovll.dat.new", newPupils);
  putFile(dir / "tovertal.conf.new", "password=GEHEIM\n");
  putFile(dir / CombinedChange::kMarkerName, "tovertal.conf\n../tovll.dat\ntovll.dat\n");

  DataCounters counters;
  const DataSurvey survey = prepareDataFiles(DataDirectory{dir, {}}, counters);
  ASSERT_TRUE(survey.status.ok());
  EXPECT_FALSE(survey.damaged());
  EXPECT_EQ(fileBytes(dir / "tovll.dat"), newPupils);
  EXPECT_EQ(counters.highestPupilNumber, 1);
  ASSERT_EQ(survey.repaired.size(), 1u);
  EXPECT_EQ(survey.repaired[0].fileName, "tovll.dat");
  EXPECT_FALSE(std::filesystem::exists(dir / CombinedChange::kMarkerName));
  EXPECT_FALSE(std::filesystem::exists(dir / "tovertal.conf"));
  EXPECT_TRUE(std::filesystem::exists(dir / "tovertal.conf.new"));

  // Without a marker a replacement is a change that did not happen.
  putFile(dir / "tovll.dat.new", oldPupils);
  prepareDataFiles(DataDirectory{dir, {}}, counters);
  EXPECT_EQ(fileBytes(dir / "tovll.dat"), newPupils);
  EXPECT_FALSE(std::filesystem::exists(dir / "tovll.dat.new"));
}

}  // namespace
}  // namespace tov
