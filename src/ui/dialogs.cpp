#include "ui/dialogs.h"

#include "device/text.h"
#include "ui/toolkit.h"

namespace tov {

char keyFromSet(Context& ctx, std::string_view validKeys) {
  for (;;) {
    ctx.dev.discardKeys();
    const char key = upperChar(static_cast<char>(ctx.dev.waitKey()));
    // An extended key gives character 0 first, which no set holds; its scan code is thrown
    // away with the typed-ahead keys.
    if (validKeys.empty() || (key != '\0' && validKeys.find(key) != std::string_view::npos))
      return key;
  }
}

char askYesNo(Context& ctx, std::string_view prompt, int row, int column, int colour) {
  auto& s = ctx.screen();
  s.setColor(colour);
  textAt(ctx, row, column, prompt);
  s.setColor(11);
  s.printText(" J/N", true);
  const char answer = keyFromSet(ctx, "JNS");
  s.setColor(11);
  textAt(ctx, row, column + static_cast<int>(prompt.size()) + 1, std::string(1, answer) + "   ");
  return answer;
}

std::string enterText(Context& ctx, int mode, std::string_view prompt, int row, int column) {
  auto& s = ctx.screen();
  ctx.dev.discardKeys();
  std::string text;
  s.setColor(15);
  s.moveCursor(row, column);
  s.printText(std::string(prompt) + device::spaces(24), true);
  s.setColor(11);
  while (text.empty()) {
    s.moveCursor(row, column + static_cast<int>(prompt.size()) + 2);
    text = ctx.dev.readLine(0);
    trimTrailingBlanks(text);
    if (mode == 2 && text.empty()) text = " ";
  }
  s.setColor(15);
  return text;
}

void capitaliseWords(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '_';
    text[i] = wordStart ? upperChar(text[i]) : lowerChar(text[i]);
  }
}

std::string joinFullName(Context& ctx, int show, std::string& firstName,
                         std::string& surnamePrefix, std::string& surname, int row, int column) {
  trimTrailingBlanks(firstName);
  trimTrailingBlanks(surnamePrefix);
  trimTrailingBlanks(surname);
  std::string full = firstName;
  if (!surnamePrefix.empty()) full += " " + surnamePrefix;
  full += " " + surname;
  if (show == 1) {
    textAt(ctx, row, column, device::spaces(30));
    ctx.screen().setColor(11);
    textAt(ctx, row, column, full);
  }
  return full;
}

std::string askGroupSearch(Context& ctx, int questionKind, int noticeKind) {
  auto& s = ctx.screen();
  std::string search;
  clearInnerArea(ctx);
  s.setColor(15);
  switch (questionKind) {
    case 1: textAt(ctx, 13, 15, "Welke groep wilt U aan het werk zetten ?"); break;
    case 2: textAt(ctx, 13, 15, "Van welke groep wilt U een overzicht ?"); break;
    case 3:
      textAt(ctx, 10, 15, "Beurtbriefjes voor de kinderen, die vandaag");
      textAt(ctx, 12, 15, "aan het werk zijn geweest.");
      break;
    default: textAt(ctx, 13, 15, "Welke groep zoekt U ?"); break;
  }
  s.setColor(14);
  textAt(ctx, 23, 25, "druk na de naam op <enter>");
  s.setColor(15);
  textAt(ctx, 15, 15, "Type de naam van de groep of een deel ervan.");
  textAt(ctx, 18, 20, "GROEP: ");
  s.setColor(11);
  const bool emptyAllowed = questionKind == 1 || questionKind == 4;
  do {
    s.moveCursor(18, 27);
    search = ctx.dev.readLine(0);
  } while (!emptyAllowed && search.empty());
  filledBox(ctx, 85, 165, 1195, 1180, 7);
  s.setColor(15);
  if (search.empty()) {
    static constexpr const char* kNotices[4] = {
        "", "Alle groepen worden u ter verandering voorgelegd.",
        "Alle groepen worden u ter verwijdering voorgelegd.",
        "        Alle groepen worden u voorgelegd."};
    if (noticeKind >= 1 && noticeKind <= 3) textAt(ctx, 15, 15, kNotices[noticeKind]);
    pressAnyKey(ctx);
    filledBox(ctx, 85, 165, 1195, 1180, 7);
  }
  return search;
}

bool groupMatches(std::string_view search, std::string_view groupName) {
  return search.empty() || upperCase(groupName).find(upperCase(search)) != std::string::npos;
}

void showEndOfList(Context& ctx, std::string_view search, int listKind, int areaMode) {
  auto& s = ctx.screen();
  if (areaMode == 1)
    filledBox(ctx, 85, 285, 1195, 1180, 7);
  else
    drawBackdrop(ctx, 2);
  s.setColor(15);
  if (listKind < 3) {
    textAt(ctx, 15, 30, "Dit waren alle groepen");
    if (!search.empty()) {
      s.setColor(11);
      textAt(ctx, 17, 30, "met " + std::string(search));
      s.setColor(15);
      textAt(ctx, 19, 30, "in de groepsnaam.");
    }
  } else {
    textAt(ctx, 15, 30, "Dit waren alle leerlingen");
    s.setColor(11);
    textAt(ctx, 17, 30, "met " + std::string(search));
    s.setColor(15);
    textAt(ctx, 19, 30, "aan het begin van de achternaam.");
  }
  pressAnyKey(ctx);
}

}  // namespace tov
