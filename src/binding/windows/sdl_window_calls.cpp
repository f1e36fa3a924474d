/*
 * Finds the SDL window for an id and moves the callback on to KeepPlace; without a window it goes
 * uncalled.
 */
#include "binding/windows/sdl_window_calls.h"

#include <SDL.h>

#include "binding/foreign_window.h"

namespace sdl {

void SDL_KeepWindowPlace(TSdlWindowId window, std::function<void(const std::string& call)> ignored) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (sdlWindow) window_system::KeepPlace(sdlWindow, std::move(ignored));
}

}  // namespace sdl
