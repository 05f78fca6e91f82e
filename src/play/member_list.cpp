#include "play/member_list.h"

#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kLastListRow = 21;
constexpr std::size_t kEntryWidth = 24;

void showMarker(device::Screen& s, int row, int column) {
  s.setColor(12);
  textAt(s, row, column - 2, std::string{'B', '\x1a'});
  s.setColor(15);
}

}  // namespace

int chooseStartPupil(device::Device& dev, const DataStore& data, int startRow, int startColumn,
                     std::int16_t groupNumber, std::optional<std::int16_t> resumePupil,
                     std::vector<std::int16_t>& turnQueue, std::vector<std::int16_t>& memberList,
                     int mode) {
  auto& s = dev.screen();
  // A pupil file that cannot be read lists nobody; the operation that follows reports it.
  const RecordList<PupilRecord> pupils = readPupils(data);
  int count = 0, row = startRow, column = startColumn;
  for (PupilRecord p : pupils.records) {
    if (p.groupNumber != groupNumber) continue;
    turnQueue.push_back(p.pupilNumber);
    ++count;
    if (count > kLargestGroup) {
      // There is no room on the page for more: the notice stands for every one beyond.
      showGroupTooLarge(s);
      continue;
    }
    std::string line = text::numberText(count) + ": " + (count < 10 ? " " : "") +
                       joinFullName(s, 0, p.firstName, p.surnamePrefix, p.surname, 0, 0);
    if (line.size() > kEntryWidth) line.resize(kEntryWidth);
    s.setColor(15);
    textAt(s, row, column, line);
    ++row;
    if (!resumePupil || *resumePupil == p.pupilNumber)
      showMarker(s, resumePupil ? row - 1 : startRow, column);
    if (row > kLastListRow) {
      column += 25;
      row = startRow;
    }
  }
  // The choice of mode 1 belongs to the turn taking; the group screens only list.
  return 0;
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

void showGroupTooLarge(device::Screen& s) {
  filledBox(s, 890, 730, 1200, 890, 4);
  filledBox(s, 895, 738, 1195, 885, 7);
  s.setColor(4);
  textAt(s, 16, 57, "TE GROTE GROEP.");
  textAt(s, 17, 57, "MAXIMUM IS 45.");
  s.setColor(15);
}

}  // namespace tov
