// The data file operations on the program's data directory and the counters in its Context.
#pragma once

#include <cstdint>
#include <string>

#include "app/context.h"
#include "data/data_files.h"

namespace tov {

DataDirectory dataDirectory(const Context& ctx);
DataSurvey prepareDataFiles(Context& ctx);
DataStatus addGroup(Context& ctx, GroupRecord& group);
DataStatus addPupil(Context& ctx, PupilRecord& pupil);
DataStatus deletePupilResults(Context& ctx, std::int16_t pupilNumber);
DataStatus deletePupilAt(Context& ctx, RecordNumber position);
DataStatus deleteGroupAt(Context& ctx, RecordNumber position);
DataStatus repairTurnPointers(Context& ctx, TurnRepair mode);
DataStatus writeResult(Context& ctx, int pupilNumber, int gameNumber, int score, int level, std::string& dateText);

}  // namespace tov
