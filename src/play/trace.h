// The trace events of the children's side, one function a kind, so that a whole school day can
// be replayed from the trace: who was called and what happened, every result stored, and every
// time the group's turn pointer was written. Pupils and groups appear by number only.
#pragma once

#include <cstdint>
#include <string_view>

#include "device/device.h"

namespace tov {

// A pupil called by name: present or not, and whether he or she took the turn. stopped: the
// teacher broke the cycle off with Ctrl-S at this call.
void traceCall(device::Device& dev, int pupilNumber, bool present, bool plays, bool stopped);
// A finished game's result, with all five fields as stored; written tells whether the results
// file took it.
void traceResult(device::Device& dev, int pupilNumber, int gameNumber, int dateCode, int score, int level,
                 bool written);
// The group's turn pointer as written: the pupil whose turn is next, or the end mark (null in
// the trace). when: "start", "afterTurn", "cycleEnd" or "brokenOff".
void traceNextTurn(device::Device& dev, int groupNumber, std::int16_t nextTurn, std::string_view when, bool written);

}  // namespace tov
