// What the parts of a game report back to the game that called them: how an answer entry ended,
// what a judgement decided, why a series of problems is over and how a race ended.
#pragma once

namespace tov {

struct AnswerEntry {
  enum class End {
    typed,     // every digit typed
    gaveUp,    // the space bar: counts as the answer in value
    stopped,   // S: the game ends
    timeOver,  // the game's time ran out while waiting for a digit
  };
  End end = End::typed;
  int value = 0;
};

enum class Verdict {
  right,
  tryAgain,     // wrong, and the problem is asked again
  answerShown,  // wrong for the last time: the right answer was shown, the problem is over
};

enum class SeriesEnd { fiveRight, fiveWrong, stopped, timeUp };

// How a race of the point games ended: the child stopped it, or its time ran out.
enum class RaceEnd { stopped, timeOver };

}  // namespace tov
