// The trace events of children's play, one function each.
#pragma once

namespace tov {
namespace device {
class Device;
}

void traceChoice(device::Device& dev, int game);
void traceGame(device::Device& dev, int game, int level);
void traceLevel(device::Device& dev, int game, int from, int to);
// A finished game's result with all five fields as stored; written tells whether the results
// file took it.
void traceResult(device::Device& dev, int pupil, int game, int dateCode, int score, int level, bool written);
// A pupil called by name in a group's turns: present or not, and whether he or she took the
// turn; stopped when the teacher broke the cycle off with Ctrl-S at this call. Pupils and groups
// appear by number only.
void traceCall(device::Device& dev, int pupil, bool present, bool plays, bool stopped);
// The group's turn pointer as written: the pupil whose turn is next, or the end mark (null).
// when: "start", "afterTurn", "cycleEnd" or "brokenOff".
void traceNextTurn(device::Device& dev, int group, int nextTurn, const char* when, bool written);
// A headed screen of this mode stands on the page.
void traceBanner(device::Device& dev, int mode);

}  // namespace tov
