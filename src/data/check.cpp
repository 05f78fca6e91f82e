#include "data/check.h"

#include <chrono>
#include <exception>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "data/data_directory.h"
#include "data/data_files.h"
#include "data/data_lock.h"
#include "data/record_file.h"
#include "text/text.h"

namespace tov {

namespace {

using Json = nlohmann::ordered_json;

// File names and system messages are bytes of unknown encoding: what is not UTF-8 becomes the
// replacement character, and everything outside ASCII is escaped, so the line stays valid JSON.
void writeLine(std::ostream& out, const Json& line) {
  out << line.dump(-1, ' ', true, Json::error_handler_t::replace) << "\n";
}

void unusable(std::ostream& out, const std::string& error) {
  writeLine(out, Json{{"status", "unusable"}, {"error", error}});
}

}  // namespace

int runCheck(const std::filesystem::path& dir, std::ostream& out) {
  try {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      unusable(out, "no data directory " + dir.string());
      return 2;
    }
    // What the program refuses the check refuses: a directory it cannot write in, or one that
    // another program is working on.
    if (auto s = testDataDirectory(dir); !s.ok()) {
      unusable(out, s.detail);
      return 2;
    }
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const DataLock lock = DataLock::acquire(DataDirectory{dir, {}}, now);
    if (lock.state() == DataLock::State::inUse) {
      unusable(out, "the data directory is " + lock.reason());
      return 2;
    }
    if (!lock.held()) {
      std::string error = text::cp437ToUtf8(lock.notice());
      if (!lock.status().detail.empty()) error += " (" + lock.status().detail + ")";
      unusable(out, error);
      return 2;
    }
    DataCounters counters;
    const DataSurvey survey = prepareDataFiles(DataDirectory{dir, {}}, counters);
    if (!survey.status.ok()) {
      std::string error = text::cp437ToUtf8(survey.status.notice());
      if (!survey.status.detail.empty()) error += " (" + survey.status.detail + ")";
      unusable(out, error);
      return 2;
    }
    // A record file this user may read but not write: the teacher's part would fail at the first
    // change, so the folder is not usable to the check either.
    for (const auto& [name, length] : {std::pair(GroupRecord::kFileName, GroupRecord::kLength),
                                       std::pair(PupilRecord::kFileName, PupilRecord::kLength),
                                       std::pair(ResultRecord::kFileName, ResultRecord::kLength)}) {
      RawRecordFile file;
      if (file.open(DataDirectory{dir, {}}, name, length).ok() && !file.writable()) {
        const DataStatus refused = DataStatus::failure(DataFault::cannotWrite, name, "no permission to write");
        unusable(out, text::cp437ToUtf8(refused.notice()) + " (" + refused.detail + ")");
        return 2;
      }
    }
    const bool damaged = survey.damaged();
    Json damage = Json::array();
    for (const DamageNote& d : survey.damage)
      damage.push_back(
          Json{{"file", d.fileName}, {"record", d.record}, {"what", d.what}, {"repaired", d.repaired}});
    // Tidied up without any record being damaged: the files are sound all the same.
    Json repaired = Json::array();
    for (const DamageNote& r : survey.repaired) repaired.push_back(Json{{"file", r.fileName}, {"what", r.what}});
    writeLine(out, Json{{"status", damaged ? "damaged" : "sound"},
                        {"highestGroupNumber", counters.highestGroupNumber},
                        {"highestPupilNumber", counters.highestPupilNumber},
                        {"nextResultSlot", counters.nextResultSlot},
                        {"groups", survey.groups.records},
                        {"pupils", survey.pupils.records},
                        {"results", survey.results.records},
                        {"damage", damage},
                        {"unlistedDamage", survey.unlistedDamage},
                        {"repaired", repaired}});
    return damaged ? 1 : 0;
  } catch (const std::exception& e) {
    unusable(out, e.what());
    return 2;
  }
}

}  // namespace tov
