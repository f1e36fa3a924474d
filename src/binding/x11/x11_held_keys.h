#pragma once
// Whether a key is down on the X server now. The server repeats a held key as a release and a
// press with one time stamp; SDL tells them apart by reading ahead on its own connection, the
// toolkit by reading ahead in what it has read so far, which misses a press not read yet. Asking
// the server tells a repeat's release from the real one whatever was read.
#include <X11/Xlib.h>

namespace sdl::x11 {

bool KeyDownOnServer(Display* display, unsigned keycode);

}  // namespace sdl::x11
