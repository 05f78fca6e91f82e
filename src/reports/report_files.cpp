/*
 * Holds the two notices that reports share, each traced before it is drawn, and a small text
 * helper. The notice for an unreadable file waits for a key and clears the area again, so the
 * caller only has to return.
 */
#include "reports/report_files.h"

#include "reports/events.h"
#include "ui/toolkit.h"

namespace tov {

void showReportDataFault(device::Device& dev, std::string_view report, const DataStatus& status) {
  traceReportDataFault(dev, report, status);
  auto& s = dev.screen();
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(4);
  textAt(s, 12, 16, "Het overzicht kan nu niet worden gemaakt.");
  textAt(s, 14, 16, status.notice());
  s.setColor(15);
  pressAnyKey(dev);
  filledBox(s, 87, 180, 1188, 1180, 7);
}

void showNothingFound(device::Device& dev, std::string_view report, bool close) {
  traceNothingFound(dev, report);
  auto& s = dev.screen();
  s.setColor(15);
  textAt(s, 16, 28, "Geen scores gevonden.");
  // Without close the caller does its own ending, with beep and key.
  if (!close) return;
  dev.beep();
  pressAnyKey(dev);
  drawBackdrop(dev, 2);
}

std::string lastChars(std::string_view text, std::size_t count) {
  return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

}  // namespace tov
