/*
 * Hands SDL what happens to wrapped windows and answers what SDL code does with the pointer and
 * events. Calls that take a window id first turn it into SDL's window; an unknown id ends them
 * quietly, or with false. Most then go straight to window_system, but wheel moves first pass
 * through the wheel state shared in the window records.
 */
#include "sdl_input.h"

#include <SDL.h>

#include "foreign_window.h"
#include "binding/input/wheel_steps.h"
#include "binding/windows/window_lookup.h"
#include "binding/windows/window_records.h"

namespace sdl {
namespace {

// Moves finer than a step reach SDL as its own windows give them (SDL's event, queued here);
// whole steps go the window system's way, as the notches of a mouse wheel.
void DeliverWheel(SDL_Window* window, const TInput& input) {
  // Add runs before the choice below, so the shared wheel state sees fine and whole moves alike.
  const TWheelSteps::TMove move = detail::records().Wheel().Add(input.wheelX, input.wheelY);
  // One fine axis sends the whole move as an SDL event: 30 leaves a remainder and is queued, while
  // 120 or -240 on one axis with 0 on the other goes on as notches.
  if (input.wheelX % WheelUnitsPerStep != 0 || input.wheelY % WheelUnitsPerStep != 0) {
    PushWheelEvent(window, move);
    return;
  }
  // The copy keeps the pointer place and the other fields; only the wheel amounts are replaced, so
  // a move.y of 2 becomes 240.
  TInput steps = input;
  steps.wheelX = move.x * WheelUnitsPerStep;
  steps.wheelY = move.y * WheelUnitsPerStep;
  window_system::Deliver(window, steps);
}

}  // namespace

void SDL_DeliverInput(TSdlWindowId window, const TInput& input) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (!sdlWindow) return;
  if (input.kind == TInputKind::Wheel)
    DeliverWheel(sdlWindow, input);
  else
    window_system::Deliver(sdlWindow, input);
}

void SDL_SettleKeys(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (sdlWindow) window_system::SettleKeys(sdlWindow);
}

void SDL_DeliverWindowChange(TSdlWindowId window, TWindowChange change) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (sdlWindow) window_system::DeliverChange(sdlWindow, change);
}

void SDL_DeliverWindowPosition(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (sdlWindow) window_system::DeliverPosition(sdlWindow);
}

void SDL_ShiftWindowPosition(TSdlWindowId window, std::int32_t dx, std::int32_t dy) {
  // Looks the id up in SDL directly, without WindowFromId, and never asks SDL for id 0.
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (sdlWindow) window_system::ShiftPosition(sdlWindow, dx, dy);
}

void SDL_NoteInputModes(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (sdlWindow) window_system::NoteInputModes(sdlWindow);
}

bool SDL_HostedCodeReadsEvents(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  return sdlWindow && window_system::ProgramPolls(sdlWindow);
}

bool SDL_HoldsPointer(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (!sdlWindow) return false;
  constexpr Uint32 held = SDL_WINDOW_MOUSE_CAPTURE | SDL_WINDOW_MOUSE_GRABBED;
  // Capture and grab are flags of this window, but relative mode belongs to SDL as a whole, so
  // while it is on the answer is true for every known window.
  return (::SDL_GetWindowFlags(sdlWindow) & held) != 0 || ::SDL_GetRelativeMouseMode();
}

TButtonsDown SDL_ButtonsDown() {
  const Uint32 down = ::SDL_GetMouseState(nullptr, nullptr);
  // Each mask is one bit: a state of 5 means left and right are down, middle is not.
  return {(down & SDL_BUTTON_LMASK) != 0, (down & SDL_BUTTON_MMASK) != 0, (down & SDL_BUTTON_RMASK) != 0};
}

}  // namespace sdl
