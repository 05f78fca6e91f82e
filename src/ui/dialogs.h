// The keyboard dialogs: one key out of a set, yes/no questions, a line of text, and the group
// search question; plus the name operations that go with them. All texts are code page 437.
#pragma once

#include <string>
#include <string_view>

#include "device/device.h"
#include "ui/textops.h"

namespace tov {

// One key in upper case out of validKeys (any key when it is empty); keys typed ahead go first.
char keyFromSet(device::Device& dev, std::string_view validKeys);
// "J", "N" or "S", shown in place of the "J" of " J/N".
char askYesNo(device::Device& dev, std::string_view prompt, int row, int column, int colour);
// mode 1: asked again until something was typed; mode 2: a single blank for nothing.
std::string enterText(device::Device& dev, int mode, std::string_view prompt, int row, int column);
void capitaliseWords(std::string& text);
// Trims the three parts in place; shows the name at (row, column) when show is 1.
std::string joinFullName(device::Screen& s, int show, std::string& firstName,
                         std::string& surnamePrefix, std::string& surname, int row, int column);
// Question kinds 0-4 and notice kinds 0-3; the search text, empty for all groups.
std::string askGroupSearch(device::Device& dev, int questionKind, int noticeKind);
// The group name, as stored, contains the search text (both in upper case), or the search is empty.
bool groupMatches(std::string_view search, std::string_view groupName);
void showEndOfList(device::Device& dev, std::string_view search, int listKind, int areaMode);

}  // namespace tov
