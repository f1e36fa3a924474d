/*
 * Reads and sets SDL's full-screen flag by window id; once the flag is changed, the window's
 * geometry is settled.
 */
#include "binding/windows/sdl_full_screen.h"

#include <SDL.h>

#include "binding/foreign_window.h"

namespace sdl {

bool SDL_WindowFullScreen(TSdlWindowId window) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  // SDL_WINDOW_FULLSCREEN_DESKTOP (0x1001) contains the SDL_WINDOW_FULLSCREEN bit (0x1), so this
  // one test catches both modes.
  return sdlWindow && (::SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SDL_SetWindowFullScreenFlag(TSdlWindowId window, bool fullScreen) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  // Asking for the state SDL already has returns here, without settling.
  if (!sdlWindow || SDL_WindowFullScreen(window) == fullScreen) return;
  ::SDL_SetWindowFullscreen(sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_system::SettleOwnGeometry(sdlWindow);
}

void SDL_SettleFullScreenChange(TSdlWindowId window) {
  if (SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window)) window_system::SettleOwnGeometry(sdlWindow);
}

}  // namespace sdl
