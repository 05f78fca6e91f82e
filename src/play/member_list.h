// The members of a group as a numbered list on the group screens and at the start of a turn
// cycle: columns of 18 names from row 4, with the start marker at the member whose turn is next.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/data_store.h"
#include "device/device.h"

namespace tov {

// More members than this do not fit on the page; the list warns for each one beyond it.
inline constexpr int kLargestGroup = 45;

// Lists the members of group groupNumber in pupil-file order from (startRow, startColumn),
// appending their numbers to turnQueue. The start marker stands at resumePupil; with no
// resumePupil at all at the head of every column. Mode 1 is the turn taking's choice of the
// first member; any other mode only lists and returns 0.
int chooseStartPupil(device::Device& dev, const DataStore& data, int startRow, int startColumn,
                     std::int16_t groupNumber, std::optional<std::int16_t> resumePupil,
                     std::vector<std::int16_t>& turnQueue, std::vector<std::int16_t>& memberList,
                     int mode);

// Where entry n of a list from row 4, column 5 stands; any other n leaves row and column.
void memberListPosition(int& row, int& column, int n);

// Where the warning of a group too large stands: its box (window units) and its first text row
// and column; the second row of text follows below the first.
struct TooLargeBox {
  double x1, y1, x2, y2;
  int row, column;
};
// Beside the member list, below its third column's nine entries.
inline constexpr TooLargeBox kBesideMemberList{890, 730, 1200, 890, 16, 57};

void showGroupTooLarge(device::Screen& s, const TooLargeBox& box = kBesideMemberList);

}  // namespace tov
