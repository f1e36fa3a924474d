#include "sdl_input.h"

#include <SDL.h>

#include "foreign_window.h"

namespace sdl {

void SDL_DeliverInput(TSdlWindowId window, const TInput& input) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (sdlWindow) window_system::Deliver(sdlWindow, input);
}

void SDL_DeliverWindowChange(TSdlWindowId window, TWindowChange change) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (sdlWindow) window_system::DeliverChange(sdlWindow, change);
}

void SDL_DeliverWindowPosition(TSdlWindowId window) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (sdlWindow) window_system::DeliverPosition(sdlWindow);
}

void SDL_FollowInputModes(TSdlWindowId window) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (sdlWindow) window_system::FollowProgram(sdlWindow);
}

}  // namespace sdl
