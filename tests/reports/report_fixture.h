// A report run on the headless backend: the data files written by the test, the printer's
// character stream in a file, and the teacher's period question answered by the real dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/data_bytes.h"
#include "reports/reports.h"
#include "support/harness.h"

namespace tov::testing {

// n blanks, for expected printer bytes.
inline std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct ReportRun {
  explicit ReportRun(const std::string& script, const std::string& start = "2025-09-01 09:00:00");

  // The data files, each closed by its end record.
  void groups(const std::vector<std::string>& records);
  void pupils(const std::vector<std::string>& records);
  void results(const std::vector<std::string>& records);

  // The printer: file:printer.txt in the run's directory, or another destination.
  void printTo(const std::string& destination);
  void printTo(std::unique_ptr<device::PrintDestination> destination);
  std::filesystem::path printerFile() const { return h.dir / "printer.txt"; }
  std::string printed() const { return fileBytes(printerFile()); }

  // The key of the scores menu; true when the report returned by itself (false when it waited
  // for a key the script did not have).
  bool run(char key);
  bool run(const std::function<void(const ReportContext&)>& report);

  ReportContext context();
  int traced(const std::string& event) const;  // how many events of this kind

  Harness h;
  std::optional<RecordNumber> foundPupil;  // what the pupil search gives
  std::string schoolName = "De Regenboog";
};

// The header's title block of a report printed on 1 September 2025, up to its LF.
std::string titleBlock(const std::string& school, const std::string& dateLine);

}  // namespace tov::testing
