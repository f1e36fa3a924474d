/*
 * Turns the window id into SDL's window and passes the watch on; an unknown id drops it.
 */
#include "binding/input/sdl_clipboard.h"

#include "binding/foreign_window.h"
#include "binding/windows/window_lookup.h"

namespace sdl {

void SDL_WatchCopies(TSdlWindowId window, TCopyWatch watch) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (sdlWindow) window_system::WatchCopies(sdlWindow, std::move(watch));
}

}  // namespace sdl
