#pragma once
// Wheel moves finer than a step (a smooth-scrolling mouse, a touchpad), as SDL's own windows
// report them where the window system has them: the moves are summed, each event carries its
// own move in preciseX/preciseY and the whole steps the sum passed in x/y, so that code counting
// steps gets one per 120 units and code reading the fractions scrolls smoothly. The X server
// reports whole steps only (buttons 4 to 7), so SDL's X11 code never sees such moves.
#include <SDL.h>

#include "binding/sdl_input.h"

namespace sdl {

// Moves in wheel units; x to the right, y away from the user.
class TWheelSteps {
 public:
  struct TMove {
    int x = 0, y = 0;                    // whole steps passed
    float preciseX = 0, preciseY = 0;    // the move itself, in steps
  };
  // As SDL sums: a move against the sum so far starts it again.
  TMove Add(int unitsX, int unitsY);

 private:
  int FSumX = 0, FSumY = 0;  // what is left of the moves below a whole step
};

// Queues the SDL_MOUSEWHEEL SDL's own windows give for the move, for the window and at SDL's
// pointer position; nothing while hosted code ignores wheel events.
void PushWheelEvent(SDL_Window* window, const TWheelSteps::TMove& move);

}  // namespace sdl
