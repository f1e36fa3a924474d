#include "sdl_clipboard.h"

#include "foreign_window.h"

namespace sdl {

void SDL_WatchCopies(TSdlWindowId window, TCopyWatch watch) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (sdlWindow) window_system::WatchCopies(sdlWindow, std::move(watch));
}

}  // namespace sdl
