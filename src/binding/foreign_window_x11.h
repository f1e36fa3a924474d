#pragma once
// What SDL 2 does not do for an X11 window it did not create (a window wrapped with
// SDL_CreateWindowFrom), done here on SDL's own X connection. This file and its .cpp are the
// only place in the SDL layer that speaks X11; the toolkit's side of the window system (platform
// choice, X error handler, syncing the toolkit's connection) is src/toolkit/window_system.*.
#include <SDL.h>

struct _XDisplay;

namespace sdl::x11 {

// The X connection SDL uses for a wrapped window and the window's X id.
struct TWindowHandles {
  _XDisplay* display = nullptr;
  unsigned long window = 0;
};

// The handles of a window SDL wraps on X11; false for any other window or video driver.
bool HandlesOf(SDL_Window* window, TWindowHandles& handles);

// SDL asks its X connection for every pointer motion and button on the screen; nothing reads
// them here, so the request is taken back (once per connection).
void StopRawInputEvents(SDL_Window* window);

// Shows the window to SDL, which draws nothing on a window it believes hidden, and leaves it
// unmapped when the toolkit keeps it hidden.
void ShowKeepingVisibility(SDL_Window* window);

// When the X server gives the window another size than SDL assumes, hands SDL the configure
// notification it never asks for on foreign windows, so its renderer follows the new size.
// Returns whether the size changed.
bool SyncSize(SDL_Window* window);

}  // namespace sdl::x11
