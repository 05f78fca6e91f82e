/*
 * Tells the teacher that a data operation was refused. showDataFault draws the frame, prints what
 * failed and the status's own reason, and adds the advice that adviceFor picks by the kind of
 * fault. It then traces the fault and holds the screen until a key is pressed.
 */
#include "teacher/data_notice.h"

#include <array>

#include "teacher/trace.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

using Advice = std::array<std::string_view, 3>;

Advice adviceFor(DataFault fault) {
  switch (fault) {
    case DataFault::cannotWrite:
      return {"Misschien is de schijf vol, of mag er niet op", "geschreven worden. Maak ruimte vrij of vraag",
              "hulp, en kies de opdracht daarna opnieuw."};
    case DataFault::numbersUsedUp:
      return {"Alle nummers tot 32766 zijn uitgegeven.", "Vraag hulp aan wie het programma beheert.", ""};
    case DataFault::noSuchRecord:
      return {"De gegevens zijn intussen veranderd.", "Kies de opdracht opnieuw.", ""};
    // Faults without a case of their own get the advice for an unreadable folder, so a new
    // DataFault value needs a case if that text does not fit it.
    default:
      return {"De map met de gegevens is niet goed te lezen.", "Vraag hulp, en kies de opdracht daarna",
              "opnieuw."};
  }
}

}  // namespace

void showDataFault(device::Device& dev, std::string_view operation, std::string_view whatFailed,
                   const DataStatus& status) {
  auto& s = dev.screen();
  drawBackdrop(dev, 2);
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(4);
  textAt(s, 9, 16, whatFailed);
  textAt(s, 11, 16, status.notice());
  s.setColor(15);
  const Advice advice = adviceFor(status.fault);
  for (std::size_t i = 0; i < advice.size(); ++i) textAt(s, 14 + 2 * static_cast<int>(i), 16, advice[i]);
  // Traced as the notice stands on the page (the backdrop takes a moment to come).
  traceDataFault(dev, operation, status);
  pressAnyKey(dev);
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(15);
}

}  // namespace tov
