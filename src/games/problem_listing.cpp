/*
 * Prints the problems a game would pose in one series, using the same generators as the games. The
 * three texts are checked before the context is touched; then the state is set as at the start of
 * a series and each problem is made, printed and followed by the changes a right answer would
 * bring.
 */
#include "games/problem_listing.h"

#include <charconv>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "games/catalogue.h"
#include "games/clock.h"
#include "games/estimation.h"
#include "games/events.h"
#include "games/problem.h"

namespace tov {

namespace {

// The whole text must be a number: "12x", an empty text and a value too large for int give
// nothing.
std::optional<int> wholeNumber(std::string_view text) {
  int n = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return {};
  return n;
}

int gameOf(std::string_view text) {
  // A single character is tried as a letter first and otherwise read as a number; 0 means no game.
  if (text.size() == 1 && gameNumber(text[0]) != 0) return gameNumber(text[0]);
  const auto n = wholeNumber(text);
  return n && isGame(*n) ? *n : 0;
}

}  // namespace

int inspectProblems(GameContext& ctx, std::string_view gameText, std::string_view levelText,
                    std::string_view countText, std::ostream& out, std::ostream& err) {
  const int game = gameOf(gameText);
  if (game == 0) {
    err << "no game '" << gameText << "': give a letter of " << gameLetters << " or a number 1-"
        << numberOfGames << "\n";
    return 2;
  }
  const auto level = wholeNumber(levelText);
  if (!level || *level < 1 || *level > 8) {
    err << "no level '" << levelText << "': give a level 1-8\n";
    return 2;
  }
  const auto count = wholeNumber(countText);
  if (!count || *count < 0) {
    err << "no count '" << countText << "': give a number of problems, 0 or more\n";
    return 2;
  }

  // Also empties the draw lists and drops a waiting trace event.
  ctx.problem = ProblemState{};
  GameState& g = ctx.game;
  g.currentGame = static_cast<std::int16_t>(game);
  g.currentLevel = static_cast<std::int16_t>(*level);
  g.rightStreak = 0;
  g.wrongStreak = 0;
  const GameRoutine routine = gameRoutine(game);
  if (routine == GameRoutine::estimation) {
    // The grid of the level decides how many cells a picture has.
    drawBlockArea(ctx);
  }
  // On the number lines of games b and h the marker walks to each answer before the next one.
  const bool markerFollows = game == games::b || game == games::h;
  for (int i = 0; i < *count; ++i) {
    // A streak of 1 ends the series start, so the lists are not dealt afresh for each problem.
    if (i > 0) g.rightStreak = 1;
    if (routine == GameRoutine::clock)
      chooseClockTarget(ctx);
    else if (routine == GameRoutine::estimation)
      chooseBlockPicture(ctx);
    else
      generateProblem(ctx);
    out << problemSlots(ctx.problem.slots).dump() << "\n";
    // Done after printing, so the line shows the old position and the next draw avoids this
    // answer.
    if (markerFollows) ctx.problem[slot::operand1] = ctx.problem[slot::answer];
  }
  return 0;
}

}  // namespace tov
