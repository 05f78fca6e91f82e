/*
 * Gives a test an empty directory and a whole program context on a headless device. The
 * constructor builds backend, device and context, each on the one before, and keeps the trace in
 * memory. runProgram turns the exception that ends the program into its status, and the destructor
 * prints whatever the run had to say.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <iostream>

#include "app/program.h"
#include "device/snapshot.h"
#include "ui/toolkit.h"

namespace tov::testing {

std::filesystem::path freshDirectory(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string id = name;
  if (info) id += std::string("-") + info->test_suite_name() + "-" + info->name();
  // Parameterised tests have slashes in their names, which would otherwise make nested
  // directories.
  for (char& c : id)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / "tovertal-tests" / id;
  // The path is the same at every run of a test, so what an earlier run or call left there goes
  // first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {

class WatchedBackend : public device::HeadlessBackend {
 public:
  WatchedBackend(double start, std::optional<device::Script> script, std::filesystem::path snapshots,
                 std::ostream& messages, const std::function<void(device::Device&)>& onWait)
      : HeadlessBackend(start, std::move(script), std::move(snapshots), messages), onWait_(onWait) {}
  void waitPoint(device::WaitKind kind, device::Device& device) override {
    if (onWait_) onWait_(device);
    HeadlessBackend::waitPoint(kind, device);
  }

 private:
  // A reference to the harness's own member, so that a hook set after construction is still seen.
  const std::function<void(device::Device&)>& onWait_;
};

}  // namespace

Harness::Harness(std::optional<std::string> script, const std::string& start)
    : dir(freshDirectory("run")) {
  std::optional<device::Script> parsed;
  if (script) {
    std::string error;
    parsed = device::parseScript(*script, error);
    EXPECT_TRUE(parsed.has_value()) << error;
    // The expectation above has failed the test already; an empty script lets the construction
    // finish.
    if (!parsed) parsed = device::Script{};
  }
  backend = std::make_unique<WatchedBackend>(*device::parseStartTime(start), std::move(parsed), dir / "snaps",
                                             messages, onWait);
  dev = std::make_unique<device::Device>(*backend);
  dev->setTrace(&trace);
  ctx = std::make_unique<Context>(*dev);
  ctx->data = DataStore(dir);
  ctx->screen().setGraphicsMode();
  setStandardWindow(ctx->screen());
}

Harness::~Harness() {
  if (!messages.str().empty()) std::cerr << messages.str();
}

int Harness::runProgram(const std::string& password, std::uint64_t seed) {
  try {
    tov::runProgram(*ctx, password, seed, messages);
  } catch (const device::ExitRequest& exit) {
    return exit.status;
  }
  return -1;
}

std::vector<std::string> Harness::screenText() const { return device::textDump(ctx->screen()); }

}  // namespace tov::testing
