// Headed screens by mode, short notices in a box over the screen, and praise words.
#pragma once

#include "app/context.h"

namespace tov {

void showBanner(Context& ctx, int mode);
// Returns when a key is waiting (not read) or after 4 seconds; the screen under the box comes back.
void showNotice(Context& ctx, int code, int number = 0);

}  // namespace tov
