/*
 * Forwards each data file operation to the overload that takes a directory, filling in the
 * directory and the counters from the Context. The counters go by reference, so additions,
 * removals and the survey update the Context's own copy, and every status comes back unchanged.
 */
#include "data/context_files.h"

namespace tov {

DataDirectory dataDirectory(const Context& ctx) { return DataDirectory{ctx.settings.dataDir, {}}; }
DataSurvey prepareDataFiles(Context& ctx) { return prepareDataFiles(dataDirectory(ctx), ctx.dataCounters); }
DataStatus addGroup(Context& ctx, GroupRecord& group) { return addGroup(dataDirectory(ctx), ctx.dataCounters, group); }
DataStatus addPupil(Context& ctx, PupilRecord& pupil) { return addPupil(dataDirectory(ctx), ctx.dataCounters, pupil); }
DataStatus deletePupilResults(Context& ctx, std::int16_t pupilNumber) {
  return deletePupilResults(dataDirectory(ctx), ctx.dataCounters, pupilNumber);
}
DataStatus deletePupilAt(Context& ctx, RecordNumber position) {
  return deletePupilAt(dataDirectory(ctx), ctx.dataCounters, position);
}
DataStatus deleteGroupAt(Context& ctx, RecordNumber position) {
  return deleteGroupAt(dataDirectory(ctx), ctx.dataCounters, position);
}
// No counters are passed: only the turn field inside group records changes, no number or position.
DataStatus repairTurnPointers(Context& ctx, TurnRepair mode) { return repairTurnPointers(dataDirectory(ctx), mode); }
DataStatus writeResult(Context& ctx, int pupilNumber, int gameNumber, int score, int level, std::string& dateText) {
  return writeResult(dataDirectory(ctx), ctx.dataCounters, pupilNumber, gameNumber, score, level, dateText);
}

}  // namespace tov
