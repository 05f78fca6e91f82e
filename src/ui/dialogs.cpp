/*
 * Asks for single keys, short texts and a group to search for, and closes a search with a notice.
 * Questions answered by one key go through keyFromSet; typed lines go through readLineOnFace,
 * which measures the room from the cursor, so the cursor must be in place before the call.
 * pressAnyKey leaves its key waiting: keyFromSet and enterText drop such leftovers before they
 * read, while askGroupSearch does not.
 */
#include "ui/dialogs.h"

#include <algorithm>

#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// A line typed at the cursor, ending where the grey face ends (the cursor included): what runs
// further stands on the backdrop's frame, which no clearing of the face takes away.
std::string readLineOnFace(device::Device& dev) {
  // From column 27, where the group name is typed, this leaves 45 characters. The lower limit of 1
  // keeps the length positive when the cursor is already at or past the edge.
  return dev.readLine(std::max(1, kInnerLastColumn - dev.screen().cursorColumn()));
}

}  // namespace

// Keys are thrown away before every wait, also after a wrong key, so only a key pressed from then
// on can answer. With an empty set an extended key returns character 0 and its scan code stays
// unread.
char keyFromSet(device::Device& dev, std::string_view validKeys) {
  for (;;) {
    dev.discardKeys();
    const char key = upperChar(static_cast<char>(dev.waitKey()));
    // An extended key gives character 0 first, which no set holds; its scan code is thrown
    // away with the typed-ahead keys.
    if (validKeys.empty() || (key != '\0' && validKeys.find(key) != std::string_view::npos))
      return key;
  }
}

char askYesNo(device::Device& dev, std::string_view prompt, int row, int column, int colour) {
  auto& s = dev.screen();
  s.setColor(colour);
  textAt(s, row, column, prompt);
  s.setColor(11);
  s.printText(" J/N", true);
  // S is accepted as well, although the screen offers only J and N, so callers must be ready for
  // three answers.
  const char answer = keyFromSet(dev, "JNS");
  s.setColor(11);
  // The answer lands on the "J", one column after the prompt because " J/N" begins with a blank;
  // the blanks behind it wipe out "/N".
  textAt(s, row, column + static_cast<int>(prompt.size()) + 1, std::string(1, answer) + "   ");
  return answer;
}

std::string enterText(device::Device& dev, int mode, std::string_view prompt, int row, int column) {
  auto& s = dev.screen();
  dev.discardKeys();
  std::string text;
  s.setColor(15);
  s.moveCursor(row, column);
  // The 24 blanks wipe what an earlier question left on this row.
  s.printText(std::string(prompt) + text::spaces(24), true);
  s.setColor(11);
  while (text.empty()) {
    s.moveCursor(row, column + static_cast<int>(prompt.size()) + 2);
    text = readLineOnFace(dev);
    // Trimming comes before the test, so in mode 1 a line of blanks counts as nothing and is asked
    // again. Mode 2 puts in a single blank, which ends the loop.
    trimTrailingBlanks(text);
    if (mode == 2 && text.empty()) text = " ";
  }
  s.setColor(15);
  return text;
}

void capitaliseWords(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A blank, a hyphen or an underscore starts a new word and every other letter is lowered:
    // "JAN-PIETER" becomes "Jan-Pieter".
    const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '_';
    text[i] = wordStart ? upperChar(text[i]) : lowerChar(text[i]);
  }
}

std::string joinFullName(device::Screen& s, int show, std::string& firstName,
                         std::string& surnamePrefix, std::string& surname, int row, int column) {
  trimTrailingBlanks(firstName);
  trimTrailingBlanks(surnamePrefix);
  trimTrailingBlanks(surname);
  const std::string full = composeFullName(firstName, surnamePrefix, surname);
  if (show == 1) {
    // Blanks go first, so that a shorter name leaves no tail of a longer one behind.
    textAt(s, row, column, text::spaces(30));
    s.setColor(11);
    textAt(s, row, column, full);
  }
  return full;
}

std::string askGroupSearch(device::Device& dev, int questionKind, int noticeKind) {
  auto& s = dev.screen();
  std::string search;
  clearInnerArea(dev.screen());
  s.setColor(15);
  switch (questionKind) {
    case 1: textAt(s, 13, 15, "Welke groep wilt U aan het werk zetten ?"); break;
    case 2: textAt(s, 13, 15, "Van welke groep wilt U een overzicht ?"); break;
    case 3:
      textAt(s, 10, 15, "Beurtbriefjes voor de kinderen, die vandaag");
      textAt(s, 12, 15, "aan het werk zijn geweest.");
      break;
    default: textAt(s, 13, 15, "Welke groep zoekt U ?"); break;
  }
  s.setColor(14);
  textAt(s, 23, 25, "druk na de naam op <enter>");
  s.setColor(15);
  textAt(s, 15, 15, "Type de naam van de groep of een deel ervan.");
  textAt(s, 18, 20, "GROEP: ");
  s.setColor(11);
  // Only kinds 1 and 4 take an empty line as "all groups"; the others ask until something is
  // typed. The text is not trimmed, so a single blank counts as a search.
  const bool emptyAllowed = questionKind == 1 || questionKind == 4;
  do {
    s.moveCursor(18, 27);
    search = readLineOnFace(dev);
  } while (!emptyAllowed && search.empty());
  filledBox(s, 85, 165, 1195, 1180, 7);
  s.setColor(15);
  if (search.empty()) {
    static constexpr const char* kNotices[4] = {
        "", "Alle groepen worden u ter verandering voorgelegd.",
        "Alle groepen worden u ter verwijdering voorgelegd.",
        "        Alle groepen worden u voorgelegd."};
    // The range test guards the index into the four notices. Kind 0 shows none, yet the wait for a
    // key follows all the same.
    if (noticeKind >= 1 && noticeKind <= 3) textAt(s, 15, 15, kNotices[noticeKind]);
    pressAnyKey(dev);
    filledBox(s, 85, 165, 1195, 1180, 7);
  }
  return search;
}

bool groupMatches(std::string_view search, std::string_view groupName) {
  // The search may stand anywhere in the name: "3a" finds "Groep 3A".
  return search.empty() || upperCase(groupName).find(upperCase(search)) != std::string::npos;
}

void showEndOfList(device::Device& dev, std::string_view search, int listKind, int areaMode) {
  auto& s = dev.screen();
  if (areaMode == 1)
    filledBox(s, 85, 285, 1195, 1180, 7);
  else
    drawBackdrop(dev, 2);
  s.setColor(15);
  // Kinds below 3 are group lists, where an empty search gets only the first line. The pupil lists
  // print the search text without that test.
  if (listKind < 3) {
    textAt(s, 15, 30, "Dit waren alle groepen");
    if (!search.empty()) {
      s.setColor(11);
      textToEdge(s, 17, 30, "met " + std::string(search));
      s.setColor(15);
      textAt(s, 19, 30, "in de groepsnaam.");
    }
  } else {
    textAt(s, 15, 30, "Dit waren alle leerlingen");
    s.setColor(11);
    textToEdge(s, 17, 30, "met " + std::string(search));
    s.setColor(15);
    textAt(s, 19, 30, "aan het begin van de achternaam.");
  }
  pressAnyKey(dev);
}

}  // namespace tov
