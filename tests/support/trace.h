// The trace as tests read it: one JSON object a line, parsed with the same library the program
// writes it with.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tov::testing {

using Event = nlohmann::ordered_json;

inline std::vector<Event> parseTrace(std::string_view text) {
  std::vector<Event> events;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(Event::parse(line));
  return events;
}

// An event of that kind carrying every member of fields with the same value.
inline bool isEvent(const Event& e, std::string_view name, const Event& fields = Event::object()) {
  if (e.value("event", "") != name) return false;
  for (const auto& [key, value] : fields.items())
    if (!e.contains(key) || e[key] != value) return false;
  return true;
}

inline int countEvents(const std::vector<Event>& events, std::string_view name,
                       const Event& fields = Event::object()) {
  int n = 0;
  for (const Event& e : events) n += isEvent(e, name, fields);
  return n;
}

}  // namespace tov::testing
