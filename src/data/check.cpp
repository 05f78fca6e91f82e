#include "data/check.h"

#include <exception>
#include <sstream>
#include <string>
#include <system_error>

#include "data/data_files.h"
#include "text/text.h"

namespace tov {

namespace {

// File names and system messages are bytes of unknown encoding: anything outside printable
// ASCII is escaped, so the line stays valid JSON.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void unusable(std::ostream& out, const std::string& error) {
  out << "{\"status\":\"unusable\",\"error\":" << jsonString(error) << "}\n";
}

}  // namespace

int runCheck(const std::filesystem::path& dir, std::ostream& out) {
  try {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      unusable(out, "no data directory " + dir.string());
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
    const bool damaged = !survey.damage.empty() || survey.unlistedDamage > 0;
    std::ostringstream line;
    line << "{\"status\":\"" << (damaged ? "damaged" : "sound") << "\""
         << ",\"highestGroupNumber\":" << counters.highestGroupNumber
         << ",\"highestPupilNumber\":" << counters.highestPupilNumber
         << ",\"nextResultSlot\":" << counters.nextResultSlot << ",\"groups\":" << survey.groups.records
         << ",\"pupils\":" << survey.pupils.records << ",\"results\":" << survey.results.records << ",\"damage\":[";
    for (std::size_t i = 0; i < survey.damage.size(); ++i) {
      const DamageNote& d = survey.damage[i];
      line << (i ? "," : "") << "{\"file\":" << jsonString(d.fileName) << ",\"record\":" << d.record
           << ",\"what\":" << jsonString(d.what) << ",\"repaired\":" << (d.repaired ? "true" : "false") << "}";
    }
    line << "],\"unlistedDamage\":" << survey.unlistedDamage << "}\n";
    out << line.str();
    return damaged ? 1 : 0;
  } catch (const std::exception& e) {
    unusable(out, e.what());
    return 2;
  }
}

}  // namespace tov
