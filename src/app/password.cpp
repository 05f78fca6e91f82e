#include "app/events.h"
#include "app/program.h"
#include "device/text.h"
#include "play/banners.h"
#include "rewards/effects.h"
#include "ui/textops.h"
#include "ui/toolkit.h"

namespace tov {

bool askTeacherPassword(Context& ctx) {
  auto& s = ctx.screen();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    showBanner(ctx, 24);
    s.setColor(8);
    std::string typed;
    // Exactly as many keys as the password has characters; no Enter, every key counts.
    for (std::size_t i = 1; i <= ctx.teacherPassword.size(); ++i) {
      typed += upperChar(static_cast<char>(ctx.dev.waitKey()));
      textAt(ctx, 18, 39 + static_cast<int>(i), "*");
    }
    const bool right = typed == ctx.teacherPassword;
    tracePassword(ctx.dev, attempt, right);
    if (right) return true;
  }
  return false;
}

void wrongPasswordScreen(Context& ctx) {
  static constexpr std::string_view kWarning[5] = {
      "Alleen de leerkracht", "kent het wachtwoord !", "Het programma stopt.",
      "Vraag het aan je", "juf of meester."};
  struct Corner {
    double x1, y1, x2, y2;
    int row, column;
  };
  static constexpr Corner kCorners[4] = {{10, 860, 410, 1220, 19, 4},
                                         {10, 60, 410, 420, 3, 4},
                                         {890, 60, 1290, 420, 3, 57},
                                         {890, 860, 1290, 1220, 19, 57}};
  auto& s = ctx.screen();
  resetScreen(ctx, 15, 0);
  for (int f = 1; f <= 4; ++f) {
    setStandardWindow(ctx);
    for (int x = -10; x <= 1320; x += 2) s.drawLine(x, 20, x, 1260, f + 1);
    const Corner& c = kCorners[f - 1];
    drawPanel(ctx, c.x1, c.y1, c.x2, c.y2, f, 15, 8);
    s.setColor(15, f);
    for (int line = 0; line < 5; ++line) textAt(ctx, c.row + line, c.column, kWarning[line]);
    if (f % 2 == 1) {
      spiralEffect(ctx, 9 + f);
    } else {
      int variant = 2 + f;
      loopingCellEffect(ctx, variant);
    }
    ctx.dev.delaySeconds(2);
  }
  throw device::ExitRequest{0};
}

}  // namespace tov
