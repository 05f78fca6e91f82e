// The current problem: twelve signed 16-bit slots that the generator fills and the games read,
// and the three draw lists that keep numbers from coming back too soon.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tov {

// Slot numbers of the problem array. Games compute some of them (slot 5 or 6, slot 4 to 7), so
// the slots are an array addressed by these numbers rather than a record of fields.
namespace slot {
enum : int {
  answer = 1,      // the number the pupil must type; game x: the current position
  previousAnswer,  // the answer of the problem before
  variant,         // 1 or 2 at random unless a game sets it; game y: 2, 4, 6, 8
  operand1,
  operand2,
  operand3,  // games w, y; games j, o, r: the previous operand1
  operand4,  // game y
  sign1,     // symbol codes of the sum line
  sign2,
  sign3,   // game y
  extra1,  // games f, m, p: the larger operand; game y: the common result; picture state
  extra2,  // games f, m, p: the smaller operand; screen positions
};
inline constexpr int count = 12;
}  // namespace slot

// The names of slots 1 to 12 (entry 0 is empty), as they appear in traces and listings.
inline constexpr std::array<std::string_view, slot::count + 1> slotNames = {
    "",         "answer", "previousAnswer", "variant", "operand1", "operand2", "operand3",
    "operand4", "sign1",  "sign2",          "sign3",   "extra1",   "extra2"};

// Symbol codes of the sign slots; the number drawing shows code k as glyph 8 + k.
namespace symbol {
inline constexpr std::int16_t plus = 2;
inline constexpr std::int16_t minus = 3;
inline constexpr std::int16_t equals = 4;
inline constexpr std::int16_t question = 5;  // the place of a digit still to be typed
inline constexpr std::int16_t times = 6;
inline constexpr std::int16_t dividedBy = 7;
}  // namespace symbol

inline constexpr int drawListCount = 3;
inline constexpr int drawEntryWidth = 3;

// What the trace tells of a problem: the game, the level and the streaks it was made for, and
// its slots as the generator left them.
struct ProblemEvent {
  std::int16_t game = 0, level = 0, rightStreak = 0, wrongStreak = 0;
  std::array<std::int16_t, slot::count + 1> slots{};
};

struct ProblemState {
  using Slots = std::array<std::int16_t, slot::count + 1>;
  // Index 0 is unused so that slot n is slots[n].
  Slots slots{};
  // Runs of 3-character entries: a number's digits, left-aligned, blank-filled. The order of the
  // entries is the state of a list.
  std::array<std::string, drawListCount> drawLists;

  std::int16_t& operator[](int n) { return slots.at(n); }
  std::int16_t operator[](int n) const { return slots.at(n); }
  // The event of the problem last generated, kept until its picture is on the page.
  std::optional<ProblemEvent> untraced;

  // All slots back to 0, as at start-up; the draw lists stay.
  void clearSlots() { slots.fill(0); }
};

}  // namespace tov
