/*
 * Guards the way to the teacher's part with three screens: the question, the notice that the
 * installed password cannot be typed, and the warning after three wrong tries. runProgram shows
 * the notice instead of the question when the password is unusable, and calls the warning when the
 * question returns false.
 */
#include "app/events.h"
#include "app/program.h"
#include "text/text.h"
#include "play/banners.h"
#include "rewards/effects.h"
#include "ui/textops.h"
#include "ui/toolkit.h"

namespace tov {

bool askTeacherPassword(Stage& stage, const TeacherPassword& password) {
  auto& s = stage.screen();
  // One "?" per character of the password.
  const std::string marks = text::repeatChar(static_cast<int>(password.length()), '?');
  const BannerRow rows[] = {{16, 33, 15, "Wat is het wachtwoord ?"}, {18, 40, 11, marks}};
  for (int attempt = 1; attempt <= 3; ++attempt) {
    showTextBanner(stage, 24, "TOVERTAL", rows, false);
    s.setColor(8);
    Secret typed;
    // Exactly as many keys as the password has characters; no Enter, every key counts.
    for (std::size_t i = 1; i <= password.length(); ++i) {
      // Letters are made capitals before they are compared, so Shift makes no difference to them.
      typed.push(upperChar(static_cast<char>(stage.dev.waitKey())));
      // The first star lands in column 40, on the first question mark.
      textAt(s, 18, 39 + static_cast<int>(i), "*");
    }
    const bool right = password.matches(typed);
    // Wiped before the trace, which gets no more than the number of the try and its result.
    typed.wipe();
    tracePassword(stage.dev, attempt, right);
    if (right) return true;
  }
  return false;
}

void showUnusablePassword(Stage& stage) {
  const BannerRow rows[] = {{15, 19, 12, "Het wachtwoord kan niet worden getypt:"},
                            {16, 19, 12, "er staat een teken in dat geen toets"},
                            {17, 19, 12, "geeft. Het leerkrachtendeel blijft"},
                            {18, 19, 12, "dicht tot het wachtwoord is veranderd."}};
  showTextBanner(stage, 24, "TOVERTAL", rows, true);
}

// Does not return: it ends by throwing, so runProgram can go on after the call as if the password
// was right.
void wrongPasswordScreen(Stage& stage) {
  static constexpr std::string_view kWarning[5] = {
      "Alleen de leerkracht", "kent het wachtwoord !", "Het programma stopt.",
      "Vraag het aan je", "juf of meester."};
  // A panel's box in window coordinates and the text cell where its first line starts; the two
  // must be moved together.
  struct Corner {
    double x1, y1, x2, y2;
    int row, column;
  };
  static constexpr Corner kCorners[4] = {{10, 860, 410, 1220, 19, 4},
                                         {10, 60, 410, 420, 3, 4},
                                         {890, 60, 1290, 420, 3, 57},
                                         {890, 860, 1290, 1220, 19, 57}};
  auto& s = stage.screen();
  resetScreen(s, 15, 0);
  for (int f = 1; f <= 4; ++f) {
    setStandardWindow(s);
    // The lines take colour f + 1 and the panel f, so the panel stands out from its background.
    for (int x = -10; x <= 1320; x += 2) s.drawLine(x, 20, x, 1260, f + 1);
    const Corner& c = kCorners[f - 1];
    drawPanel(s, c.x1, c.y1, c.x2, c.y2, f, 15, 8);
    s.setColor(15, f);
    for (int line = 0; line < 5; ++line) textAt(s, c.row + line, c.column, kWarning[line]);
    // Corners 1 and 3 get the spiral with 10 and 12, corners 2 and 4 the cells with 4 and 6.
    if (f % 2 == 1) {
      spiralEffect(stage, 9 + f);
    } else {
      int variant = 2 + f;
      loopingCellEffect(stage, variant);
    }
    stage.dev.delaySeconds(2);
  }
  throw device::ExitRequest{0};
}

}  // namespace tov
