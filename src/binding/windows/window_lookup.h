#pragma once
// The SDL window an id of the layer names: the one look-up every call taking a window id starts
// with. Internal to the layer.
#include <SDL.h>

#include "binding/sdl_13.h"

namespace sdl::detail {

// Null for 0 and for an id that names no window (destroyed, or SDL's video stopped); 0 is not
// asked of SDL, which would replace its last error while its video is stopped.
inline SDL_Window* WindowFromId(TSdlWindowId window) { return window == 0 ? nullptr : ::SDL_GetWindowFromID(window); }

}  // namespace sdl::detail
