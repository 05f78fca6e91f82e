// A simulated child: plays whole games by watching the trace for the moments the program waits
// for an answer, and types what the test planned (right, wrong, reversed, ...).
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/context.h"
#include "device/headless/headless.h"
#include "games/catalogue.h"
#include "games/problem.h"
#include "support/harness.h"
#include "support/trace.h"

namespace tov::testing {

enum class Answer { right, wrong, reversed, space, stop, late };

// Watches the trace to know when the program waits for an answer, and types one.
class ChildBackend : public device::HeadlessBackend {
 public:
  ChildBackend(const std::filesystem::path& dir, std::ostream& messages, const std::string& start)
      : HeadlessBackend(*device::parseStartTime(start), std::nullopt, dir, messages) {}

  GameContext* ctx = nullptr;
  std::deque<Answer> plan;  // one entry per attempt; when empty, answers are right
  std::vector<Event> events;
  bool inEntry = false;
  std::string pending;  // keys of the answer being typed
  double lateUntil = -1;
  // For games with routines of their own: called when the program waits for a key, before the
  // sum-game answers; true when it typed (or chose not to type) for the game.
  std::function<bool(device::Device&)> steer;

  void onTrace(const std::string& line) {
    const Event& e = events.emplace_back(Event::parse(line));
    if (isEvent(e, "problem")) inEntry = true;
    if (isEvent(e, "judged"))
      // Asked again unless that was the last try, after which the program shows the answer.
      // (The clock and the block estimation tell no attempt, the estimation no "right".)
      inEntry = !e.value("right", true) && e.value("attempt", 0) < lastAttempt();
  }
  // The try after which the answer is shown: the third, and on the estimation line the fourth
  // (the fifth above level 4).
  int lastAttempt() const {
    if (ctx->game.currentGame == games::n) return ctx->game.currentLevel <= 4 ? 3 : 4;
    return 2;
  }

  void waitPoint(device::WaitKind kind, device::Device& d) override {
    HeadlessBackend::waitPoint(kind, d);
    if (kind != device::WaitKind::KeyPollEmpty || !d.keys().empty()) return;
    if (steer && steer(d)) return;
    if (lateUntil >= 0) {
      if (elapsed() < lateUntil) return;
      lateUntil = -1;
    }
    if (!pending.empty()) {
      d.keys().pushChar(static_cast<std::uint8_t>(pending.front()));
      pending.erase(0, 1);
      if (pending.empty()) inEntry = false;
      return;
    }
    if (!inEntry) {
      d.keys().pushChar('x');  // a banner or "press a key"
      return;
    }
    const Answer a = plan.empty() ? Answer::right : plan.front();
    if (!plan.empty()) plan.pop_front();
    const int answer = ctx->problem[slot::answer];
    const std::string digits = std::to_string(answer);
    switch (a) {
      case Answer::right: pending = digits; break;
      case Answer::wrong: pending = std::to_string((answer + 1) % static_cast<int>(std::pow(10, digits.size()))); break;
      case Answer::reversed: pending = std::string(digits.rbegin(), digits.rend()); break;
      case Answer::space: pending = " "; break;
      case Answer::stop: pending = "S"; break;
      case Answer::late:
        lateUntil = elapsed() + 400;
        pending = digits;
        return;
    }
    if (pending == digits && a == Answer::wrong) pending = digits == "0" ? "1" : "0";
  }
};

class TraceBuffer : public std::stringbuf {
 public:
  std::function<void(const std::string&)> onLine;
  std::string line;
  int overflow(int c) override {
    if (c == '\n') {
      onLine(line);
      line.clear();
    } else if (c != EOF) {
      line += static_cast<char>(c);
    }
    return c;
  }
};

struct ChildGame {
  explicit ChildGame(int game, int level = 0, const std::string& start = "2025-09-01 09:00:00")
      : dir(freshDirectory("game")), backend(dir, messages, start),
                                           dev(backend), trace(&buffer), ctx(dev) {
    buffer.onLine = [this](const std::string& l) { backend.onTrace(l); };
    backend.ctx = &ctx.play;
    dev.setTrace(&trace);
    dev.seedRandom(7);
    ctx.data = DataStore(dir);
    ctx.stage.pace.calibrationCount = 600;
    ctx.stage.pace.animationSpeed = 0;
    ctx.screen().setGraphicsMode();
    ctx.screen().setWindow(-10, 20, 1320, 1260, true);
    ctx.play.game.currentGame = static_cast<std::int16_t>(game);
    if (level > 0) {
      ctx.play.game.currentLevel = 1;  // not the first game of the run
      ctx.play.game.startLevels[game] = static_cast<std::int16_t>(level);
    }
  }
  int count(std::string_view event, const Event& fields = Event::object()) const {
    return countEvents(backend.events, event, fields);
  }

  std::filesystem::path dir;
  std::ostringstream messages;
  ChildBackend backend;
  device::Device dev;
  TraceBuffer buffer;
  std::ostream trace;
  Context ctx;
};

// A child who steers a game with the arrow keys. Whenever the program looks for a key while a
// problem is asked, the child presses the key that `next` chooses (nothing: the child waits,
// say for the hold second), once the delay planned for the problem has passed. Banners and
// rewards get a key at once.
struct ArrowChild {
  explicit ArrowChild(int game, int level, const std::string& start = "2025-09-01 09:00:00")
      : g(game, level, start) {
    g.backend.steer = [this](device::Device& d) { return steer(d); };
  }

  // A scan code, or nothing for no key now.
  std::function<std::optional<std::uint8_t>(ArrowChild&)> next;
  // Called after every move the trace shows, to look at the screen.
  std::function<void(ArrowChild&)> afterMove;
  std::deque<double> delays;  // seconds before the first key of each problem
  bool stopNow = false;       // presses S instead of the first key
  bool waitForever = false;   // never presses a key in a problem

  ProblemState& problem() { return g.ctx.play.problem; }
  device::Screen& screen() { return g.ctx.screen(); }
  // The last move event of the problem; an empty object before the first.
  const Event& lastMove() const { return lastMove_; }
  double sinceProblem() const { return g.backend.elapsed() - problemAt_; }
  int problems() const { return problems_; }

  bool steer(device::Device& d) {
    for (const auto& events = g.backend.events; seen_ < events.size(); ++seen_) {
      const Event& e = events[seen_];
      if (isEvent(e, "problem")) {
        asking_ = true;
        problemAt_ = g.backend.elapsed();
        lastMove_ = Event::object();
        ++problems_;
      } else if (isEvent(e, "judged") || isEvent(e, "banner")) {
        asking_ = false;
        if (isEvent(e, "judged") && !delays.empty()) delays.pop_front();
      } else if (isEvent(e, "move")) {
        lastMove_ = e;
        if (afterMove) afterMove(*this);
      }
    }
    // Once the game is over its problem is cleared: the closing banner waits for a key.
    if (!asking_ || problem()[slot::answer] == 0) {
      d.keys().pushChar('x');
      return true;
    }
    if (waitForever || sinceProblem() < (delays.empty() ? 0 : delays.front())) return true;
    if (stopNow) {
      d.keys().pushChar('S');
      return true;
    }
    if (const auto key = next ? next(*this) : std::nullopt) d.keys().pushExtended(*key);
    return true;
  }

  ChildGame g;

 private:
  std::size_t seen_ = 0;
  bool asking_ = false;
  double problemAt_ = 0;
  int problems_ = 0;
  Event lastMove_ = Event::object();
};

}  // namespace tov::testing
