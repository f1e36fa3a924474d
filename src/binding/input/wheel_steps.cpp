#include "binding/input/wheel_steps.h"

#include "binding/foreign_window.h"

namespace sdl {
namespace {

// Adds `units` to the sum (started again when the direction turns) and takes the whole steps out.
int StepsOf(int& sum, int units) {
  if ((units > 0 && sum < 0) || (units < 0 && sum > 0)) sum = 0;
  sum += units;
  const int steps = sum / WheelUnitsPerStep;  // towards zero, as SDL rounds the sum
  sum -= steps * WheelUnitsPerStep;
  return steps;
}

}  // namespace

TWheelSteps::TMove TWheelSteps::Add(int unitsX, int unitsY) {
  TMove move;
  move.x = StepsOf(FSumX, unitsX);
  move.y = StepsOf(FSumY, unitsY);
  move.preciseX = static_cast<float>(unitsX) / WheelUnitsPerStep;
  move.preciseY = static_cast<float>(unitsY) / WheelUnitsPerStep;
  return move;
}

void PushWheelEvent(SDL_Window* window, const TWheelSteps::TMove& move) {
  SDL_Event event{};
  event.wheel.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = ::SDL_GetWindowID(window);
  event.wheel.which = 0;
  event.wheel.x = move.x;
  event.wheel.y = move.y;
  event.wheel.preciseX = move.preciseX;
  event.wheel.preciseY = move.preciseY;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  ::SDL_GetMouseState(&event.wheel.mouseX, &event.wheel.mouseY);
  window_system::Queue(event);
}

}  // namespace sdl
