// The computer's date at the entry of the teacher's part, the arrow-key date dialog and the
// choice of the period of a score listing.
#pragma once

#include <string>

#include "app/context.h"

namespace tov {

struct ChosenDate {
  int code = 0;      // dateCode of the chosen day
  std::string text;  // day-month-year, e.g. " 5- 3-1991"
};

// Returns normally, or ends the program when the date lies after 2050.
void checkSystemDate(Context& ctx);
ChosenDate askDate(Context& ctx);
// fromCode 0 means stop, 32 all scores.
ChosenDate askScoreRange(Context& ctx, std::string_view name);

}  // namespace tov
