// A group at work: the teacher picks the group and the child who starts, and leaves; the
// program calls every member by name, gives each child who is there and wants to play a turn
// of the game choice menu with his or her own games and playing time, and keeps in the group's
// record whose turn is next.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "data/data_store.h"
#include "games/game_context.h"

namespace tov {

struct GroupTurns {
  // The children have had their turns, or the teacher broke the cycle off with Ctrl-S: the
  // start menu follows, never the teacher's menu, since the teacher has left the children.
  bool cycleRan = false;
  // A data file that refused; operation names what it refused ("runGroupTurns", ...). The
  // notice is for the caller to show.
  DataStatus status;
  std::string operation;
  std::string whatFailed;
};

// Finds the group by (part of) its name, lets the teacher choose the first child and runs the
// turns. The group's turn pointer is written after every child, so a computer switched off in
// the middle of a cycle resumes with the child who was being called.
GroupTurns runGroupTurns(GameContext& ctx, DataStore& data);

// The level each game starts at for one pupil: two below the highest level the pupil's results
// reached in it, never below 1 (1 for a game never played). Index 1-25.
DataStatus loadStartLevels(const DataStore& data, std::int16_t pupilNumber, std::array<std::int16_t, 26>& levels);

// The group's best score in the two point games (l and z) and the full name of who made it, over
// the results of the members; the earlier result keeps the record on equal scores.
DataStatus loadFastRecords(const DataStore& data, std::span<const std::int16_t> memberList,
                           RecordEntry (&records)[2]);

}  // namespace tov
