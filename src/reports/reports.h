// The reports of the teacher's scores menu: the turn notes for the children who played today,
// the scores of one pupil with a summary per game, all scores of a group, and the group overview
// of frequencies, levels and best scores; each on the screen, or also on the printer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_store.h"
#include "device/device.h"

namespace tov {

struct ReportSettings {
  // The school's name: the second line of a printed report's title block (code page 437, at
  // most 25 characters; blank when none is set).
  std::string schoolName;
};

// The period of a listing: the results dated fromCode or later, shown as fromText (" begin"
// for all scores). fromCode 0: the teacher stopped.
struct ReportPeriod {
  int fromCode = 0;
  std::string fromText;
};

// The dialogs of the teacher's part that reports begin with.
struct ReportDialogs {
  // Asks for (the beginning of) a surname; the record number of the pupil the teacher chose.
  std::function<std::optional<RecordNumber>()> findPupil;
  // All scores, from a date on, or stop; for the pupil or group named.
  std::function<ReportPeriod(std::string_view name)> askPeriod;
};

// What every report works with.
struct ReportContext {
  device::Device& dev;
  const DataStore& data;
  ReportSettings settings;
  ReportDialogs dialogs;
};

// Runs the report of a key of the scores menu: A the turn notes, B and C the scores of one pupil,
// D and E all scores of a group, F and G the group overview; A, C, E and G also print; H prints
// the group's progress in pictures. The printer question has been asked before. Other keys do
// nothing.
void runScoreReport(const ReportContext& reports, char key);

}  // namespace tov
