// Game menus and playing times: the menus of the groups, of single pupils, and the overview per
// group of the pupils who deviate from it. A menu is a text of game letters in catalogue order,
// stored blank-filled; a pupil's blank menu means the group's applies.
#pragma once

#include <string>
#include <string_view>

#include "data/data_store.h"
#include "device/device.h"

namespace tov {

// Key A, B or C of the settings menu: the groups' menus, one pupil's menu, the overview.
void gameMenuChoice(device::Device& dev, DataStore& data, char key);

// Shows menu (all games when it is empty) and timeText (" 25"), and lets the teacher choose the
// games anew and type a new time of two digits. caption follows "HET HUIDIGE KEUZEMENU van ".
void editGameMenu(device::Device& dev, std::string& menu, std::string& timeText, std::string_view caption);

// Gives the pupil at that place of the pupil file an own menu (blank for the group's) and a
// playing time in minutes; the record as stored goes to *stored.
DataStatus setPupilMenu(DataStore& data, RecordNumber pupilRecordNumber, double minutes, std::string_view menu,
                        PupilRecord* stored = nullptr);

// Every group that matches a search, one after the other. A new group time is carried to the
// pupils who had the old one; pupils with a time of their own keep it.
void groupGameMenus(device::Device& dev, DataStore& data);
// One pupil after the other, found by surname.
void pupilGameMenus(device::Device& dev, DataStore& data);
// Per matching group its pupils, those with an own menu or time in yellow, and the question that
// brings them all back to the group's menu and time.
void ownMenuOverview(device::Device& dev, DataStore& data);

}  // namespace tov
