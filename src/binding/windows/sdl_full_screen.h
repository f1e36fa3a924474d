#pragma once
// SDL's full-screen state of a wrapped window. The window system's side of full screen (covering
// the screen) is the toolkit's: SDL only keeps its flag and tells hosted code, as for its own
// windows. Hosted code may also set the flag itself (SDL_SetWindowFullscreen), which the frame
// reads back and follows.
#include "binding/sdl_13.h"

namespace sdl {

// Whether SDL's flags call the window full screen (SDL_WINDOW_FULLSCREEN or _DESKTOP).
bool SDL_WindowFullScreen(TSdlWindowId window);
// Sets SDL's flag to full screen on the desktop's own mode, or clears it. SDL's X11 code waits up
// to 100 ms for a window manager to answer when the window is mapped: call it while the toolkit
// keeps the window unmapped (and the X server has seen that), where SDL only notes the state.
void SDL_SetWindowFullScreenFlag(TSdlWindowId window, bool fullScreen);
// SDL takes the screen's size for the window whenever the flag changes, before the window has
// it: called after hosted code changed the flag, so that the sizes handed next are taken.
void SDL_SettleFullScreenChange(TSdlWindowId window);

}  // namespace sdl
