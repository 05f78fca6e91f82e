// What every reward scene draws and moves with: its clock and end, the pauses that pace it,
// chance, the drawing operations in the scene's window, figures of the table, and actors that
// move over a background without wiping it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "figures/stage.h"

namespace tov::scenes {

// Thrown by a pause that would carry a scene past its end; RewardScene ends the scene there.
struct TimeUp {};

// A picture that moves over the scene: its look is placed without its attribute-0 surround, and
// what it covers is kept and put back when it moves on.
struct Actor {
  device::PictureBuffer look;
  device::PictureBuffer under;
  double x = 0, y = 0;  // the last place, in the window
  int px = 0, py = 0;   // and its pixel corner
  bool shown = false;
  // Where the place lies in the look: a figure's look has a margin round its design grid.
  double ox = 0, oy = 0;
  // Where each row of the look has pixels to show, found at its first showing; whatever
  // changes the look clears it.
  device::KeyedSpans spans;
  // The box within the look that those pixels reach: all that `under` needs to hold.
  int reachX = 0, reachY = 0, reachWidth = 0, reachHeight = 0;
};

// Seconds of the device's clock, counted across midnight.
double clockMoment(const device::Device& dev);

class Kit {
 public:
  // limit: a repeating scene starts no new cycle after it (0 for a fixed sequence); end: no
  // pause reaches past it.
  Kit(Stage& stage, double limit, double end);

  Stage& stage;
  device::Device& dev;
  device::Screen& s;
  const double limit;
  const double end;

  double elapsed() const;
  // True while a repeating scene may start another cycle.
  bool more() const { return elapsed() < limit; }
  // True when something that lasts this long still ends before the scene's end.
  bool fits(double seconds) const { return elapsed() + seconds <= end; }

  // --- pauses; each throws TimeUp rather than run past the end ---
  void wait(double seconds);
  // The pause after a move of a figure over `units` of the window: one animation pause for
  // every 20 units, so that figures keep their pace whatever their step.
  void travel(double units);
  // How long travel(units) pauses: at least one frame of the display.
  double travelTime(double units) const;
  void machine(int units);
  void tone(double hertz, double ticks);
  // A note of the scale from the C of the fourth octave: 0 is C, 2 D, 4 E, 12 the C above.
  void note(int semitone, double ticks);

  // --- chance: lower + floor(random x count) ---
  int rnd(int count);
  int between(int lo, int hi);  // lo to hi, both included
  double random();

  // --- colour and drawing in the window in force ---
  void palette(int attribute, int colour);
  void box(double x1, double y1, double x2, double y2, int colour);
  void frame(double x1, double y1, double x2, double y2, int colour);
  void line(double x1, double y1, double x2, double y2, int colour);
  void circle(double x, double y, double r, int colour);
  // A filled circle: outline and inside in one colour.
  void disc(double x, double y, double r, int colour);
  void paint(double x, double y, int fill, int border);
  // A filled triangle, row by row, covering whatever stands inside.
  void triangle(double x1, double y1, double x2, double y2, double x3, double y3, int colour);
  void text(int row, int column, std::string_view text, int colour);

  // One copy of a figure with its design point (0, 0) at (x, y).
  void figure(int number, double x, double y, int sx, int sy, int colour, int fill, int mirror = 1);
  // One copy turned by angle (0: upright) with its middle, design point (5, 5), at (x, y).
  void figureAround(int number, double x, double y, int scale, int colour, int fill, int angle = 0,
                    int mirror = 1);

  // --- actors (window coordinates, standard window) ---
  // The figure drawn as figure() would draw it at scale sx, sy, on attribute 0.
  Actor figureActor(int number, int sx, int sy, int colour, int fill, int mirror = 1);
  // A picture of width by height units drawn by `draw` on attribute 0 with its top-left corner at
  // the point it is given.
  Actor drawnActor(double width, double height, const std::function<void(double, double)>& draw);
  // Whatever stands in the rectangle now, its attribute-0 pixels left out when placed.
  Actor pictureActor(double x1, double y1, double x2, double y2);
  // Moves the actor to (x, y): its top-left corner, or for a figure the place of its design point
  // (0, 0). With `through`, it shows only where the page
  // has that attribute, so that it passes behind whatever is drawn in other attributes.
  void show(Actor& a, double x, double y, int through = -1);
  void hide(Actor& a);
  // Several actors at once: all are lifted, the last shown first, then shown in order, so that
  // actors that overlap leave nothing of one another behind.
  struct Move {
    Actor* actor;
    double x, y;
  };
  void showAll(std::initializer_list<Move> moves);
  void showAll(const std::vector<Move>& moves);
  // Moves from where it stands to (x1, y1) in even steps of at most `step` units, with the
  // travel pause after every step; a pace of 2 goes twice as fast.
  void glide(Actor& a, double x1, double y1, double step, double pace = 1);

 private:
  double start_;
};

}  // namespace tov::scenes
