// A fresh program context on the headless backend, with a script, a data directory of its own
// and the trace kept in memory.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/context.h"
#include "device/device.h"
#include "device/headless/headless.h"
#include "support/trace.h"

namespace tov::testing {

std::filesystem::path freshDirectory(const std::string& name);

class Harness {
 public:
  // script: the text of a script, or nothing for a backend that never types.
  explicit Harness(std::optional<std::string> script = std::nullopt,
                   const std::string& start = "2025-09-01 09:00:00");
  // What the run said (a failed expect, say) goes to the test's output.
  ~Harness();

  // Runs the whole program; the exit status it ends with (-1 when it returned by itself).
  int runProgram(const std::string& password = "", std::uint64_t seed = 1);
  std::vector<std::string> screenText() const;
  std::string row(int r) const { return screenText()[r - 1]; }
  std::string traceText() const { return trace.str(); }
  std::vector<Event> traceEvents() const { return parseTrace(trace.str()); }
  int count(std::string_view event, const Event& fields = Event::object()) const {
    return countEvents(traceEvents(), event, fields);
  }

  // Called whenever the program waits (for a key, the clock), before the script goes on: a test
  // looks at the page as it stands then.
  std::function<void(device::Device&)> onWait;

  std::filesystem::path dir;
  std::ostringstream messages;
  std::ostringstream trace;
  std::unique_ptr<device::HeadlessBackend> backend;
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<Context> ctx;
};

}  // namespace tov::testing
