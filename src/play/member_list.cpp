#include "play/member_list.h"

#include <algorithm>

#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kLastListRow = 21;
// An entry shows its first 24 characters. One in a column with another to its right shows 23:
// the marker of that column stands on the 24th, and would cover (and, moving on, erase) the
// last letter of a long name.
constexpr std::size_t kEntryWidth = 24;
// The arrows right and left jump a column: 18 entries.
constexpr int kColumnLength = 18;

std::size_t entryWidth(int n, int listed) {
  const int column = (n - 1) / kColumnLength;
  return listed > (column + 1) * kColumnLength ? kEntryWidth - 1 : kEntryWidth;
}

void showMarker(device::Screen& s, int row, int column) {
  s.setColor(12);
  textAt(s, row, column - 2, std::string{'B', '\x1a'});
  s.setColor(15);
}

void eraseMarker(device::Screen& s, int row, int column) { textAt(s, row, column - 2, "  "); }

// The key help beside the list: the four arrows around the marker's B.
void showArrowHelp(device::Screen& s) {
  filledBox(s, 980, 900, 1110, 1070, 14);
  filledBox(s, 990, 913, 1101, 1060, 7);
  s.setColor(14);
  textAt(s, 19, 64, "\x18");
  textAt(s, 20, 62, "\x1b B \x1a");
  textAt(s, 21, 64, "\x19");
  textAt(s, 23, 18, "Deze groep laten beginnen met beurten?");
  s.setColor(11);
  s.printText(" J/N");
  s.setColor(15);
}

// The entry an arrow key moves the marker to, among `count` listed entries. Up and down step
// and wrap; right and left jump a column of 18 and wrap round the list, only when there is a
// second column.
int arrowTarget(std::uint8_t scanCode, int selected, int count) {
  switch (scanCode) {
    case device::scan::kUp: return selected - 1 < 1 ? count : selected - 1;
    case device::scan::kDown: return selected + 1 > count ? 1 : selected + 1;
    case device::scan::kRight:
      if (count <= kColumnLength) return selected;
      return selected + kColumnLength > count ? selected + kColumnLength - count : selected + kColumnLength;
    case device::scan::kLeft:
      if (count <= kColumnLength) return selected;
      return selected - kColumnLength < 1 ? selected - kColumnLength + count : selected - kColumnLength;
    default: return selected;
  }
}

// Moves the marker with the arrows until J (1), N (0) or S (-1).
int chooseWithArrows(device::Device& dev, int& selected, int listed) {
  auto& s = dev.screen();
  dev.discardKeys();
  for (;;) {
    const device::KeyCode key = dev.readKey();
    if (key.size() == 1) {
      switch (upperChar(key[0])) {
        case 'J': return 1;
        case 'N': return 0;
        case 'S': return -1;
        default: continue;
      }
    }
    if (key.size() != 2 || key[0] != '\0') continue;
    const auto scanCode = static_cast<std::uint8_t>(key[1]);
    if (scanCode != device::scan::kUp && scanCode != device::scan::kDown && scanCode != device::scan::kRight &&
        scanCode != device::scan::kLeft)
      continue;
    int row = 0, column = 0;
    // A start member beyond the listed ones has no place on the page: the first arrow brings
    // the marker back into the list, at its end (up, left) or its start (down, right).
    if (selected > listed) {
      selected = scanCode == device::scan::kUp || scanCode == device::scan::kLeft ? listed : 1;
    } else {
      memberListPosition(row, column, selected);
      eraseMarker(s, row, column);
      selected = arrowTarget(scanCode, selected, listed);
    }
    memberListPosition(row, column, selected);
    showMarker(s, row, column);
  }
}

}  // namespace

int chooseStartPupil(device::Device& dev, const DataStore& data, int startRow, int startColumn,
                     std::int16_t groupNumber, std::optional<std::int16_t> resumePupil,
                     std::vector<std::int16_t>& turnQueue, std::vector<std::int16_t>& memberList,
                     int mode) {
  auto& s = dev.screen();
  // A pupil file that cannot be read lists nobody; the operation that follows reports it.
  const RecordList<PupilRecord> pupils = readPupils(data);
  const std::size_t firstOfGroup = turnQueue.size();
  const int listed = std::min<int>(
      kLargestGroup, static_cast<int>(std::count_if(pupils.records.begin(), pupils.records.end(),
                                                    [&](const PupilRecord& p) { return p.groupNumber == groupNumber; })));
  int count = 0, selected = 0, row = startRow, column = startColumn;
  for (PupilRecord p : pupils.records) {
    if (p.groupNumber != groupNumber) continue;
    turnQueue.push_back(p.pupilNumber);
    ++count;
    const bool resumesHere = !resumePupil || *resumePupil == p.pupilNumber;
    if (resumesHere) selected = count;
    if (count > kLargestGroup) {
      // There is no room on the page for more; they are still in the queue and are called.
      if (count == kLargestGroup + 1) showGroupTooLarge(s);
      continue;
    }
    std::string line = text::numberText(count) + ": " + (count < 10 ? " " : "") +
                       joinFullName(s, 0, p.firstName, p.surnamePrefix, p.surname, 0, 0);
    if (line.size() > entryWidth(count, listed)) line.resize(entryWidth(count, listed));
    s.setColor(15);
    textAt(s, row, column, line);
    ++row;
    if (resumesHere) showMarker(s, resumePupil ? row - 1 : startRow, column);
    if (row > kLastListRow) {
      column += 25;
      row = startRow;
    }
  }
  // The choice of mode 1 belongs to the turn taking; the group screens only list.
  if (mode != 1) return 0;

  if (selected == 0 && count > 0) {
    // The pupil whose turn was next is no longer in the group: the first member starts.
    selected = 1;
    int r = 0, c = 0;
    memberListPosition(r, c, selected);
    showMarker(s, r, c);
  }
  showArrowHelp(s);
  const int answer = count == 0 ? 0 : chooseWithArrows(dev, selected, listed);
  memberList.assign(turnQueue.begin() + static_cast<std::ptrdiff_t>(firstOfGroup), turnQueue.end());
  turnQueue.assign(memberList.begin() + std::max(0, selected - 1), memberList.end());
  s.setColor(15);
  return answer;
}

void memberListPosition(int& row, int& column, int n) {
  if (n >= 1 && n <= 18) {
    column = 5;
    row = 3 + n;
  } else if (n >= 19 && n <= 36) {
    column = 30;
    row = n - 15;
  } else if (n >= 37 && n <= 45) {
    column = 55;
    row = n - 33;
  }
}

void showGroupTooLarge(device::Screen& s, const TooLargeBox& box) {
  filledBox(s, box.x1, box.y1, box.x2, box.y2, 4);
  filledBox(s, box.x1 + 5, box.y1 + 8, box.x2 - 5, box.y2 - 5, 7);
  s.setColor(4);
  textAt(s, box.row, box.column, "TE GROTE GROEP.");
  textAt(s, box.row + 1, box.column, "MAXIMUM IS 45.");
  s.setColor(15);
}

}  // namespace tov
