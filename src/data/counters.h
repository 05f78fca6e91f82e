// The three numbers the teacher's part keeps about the data files. They are recomputed from the
// files every time the teacher's part is entered and kept up to date by every addition and
// removal. The files store 16-bit fields; positions and counts are held wider so that a results
// file of more than 32767 records keeps working.
#pragma once

#include <cstdint>

namespace tov {

struct DataCounters {
  // Highest groupNumber in the group file; 0 when there is no group.
  std::int32_t highestGroupNumber = 0;
  // Highest pupilNumber in the pupil file; 0 when there is no pupil.
  std::int32_t highestPupilNumber = 0;
  // Record number of the results file's end record, where the next result goes; 1 when empty.
  std::int64_t nextResultSlot = 1;
};

}  // namespace tov
