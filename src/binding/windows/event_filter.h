#pragma once
// SDL's queue after a window went: nothing the program polls afterwards names it. Internal to the
// layer.
#include "binding/sdl_13.h"

namespace sdl::detail {

// Drops every queued event that names the window.
void DropEventsOf(TSdlWindowId window);

}  // namespace sdl::detail
