/*
 * Finds SDL's window for an id and moves the watch on to the window system's code; an unknown id
 * drops it.
 */
#include "sdl_clipboard.h"

#include "foreign_window.h"
#include "window_lookup.h"

namespace sdl {

void SDL_WatchCopies(TSdlWindowId window, TCopyWatch watch) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (sdlWindow) window_system::WatchCopies(sdlWindow, std::move(watch));
}

}  // namespace sdl
