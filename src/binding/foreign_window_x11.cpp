#include "foreign_window_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace sdl::x11 {

bool HandlesOf(SDL_Window* window, TWindowHandles& handles) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !::SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  handles = {info.info.x11.display, info.info.x11.window};
  return true;
}

// Input belongs to the toolkit and nothing reads SDL's event queue for raw events, so the
// XInput2 raw events SDL selects on the root window would pile up in it for as long as the
// program runs. A restarted video sub-system opens a new connection, so this is done per
// connection, when its first window is wrapped.
void StopRawInputEvents(SDL_Window* window) {
  static Display* handled = nullptr;
  TWindowHandles x{};
  if (!HandlesOf(window, x) || x.display == handled) return;
  handled = x.display;
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(x.display, "XInputExtension", &opcode, &event, &error)) return;
  unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
  XIEventMask mask{XIAllMasterDevices, sizeof none, none};
  XISelectEvents(x.display, DefaultRootWindow(x.display), &mask, 1);
  XFlush(x.display);
}

// A wrapped window belongs to the toolkit, which alone decides whether it is on screen; SDL maps
// it while showing it, so a window the toolkit keeps hidden is unmapped again right away.
void ShowKeepingVisibility(SDL_Window* window) {
  TWindowHandles x{};
  const bool foreign = (::SDL_GetWindowFlags(window) & SDL_WINDOW_FOREIGN) != 0;
  XWindowAttributes attributes{};
  const bool hidden = foreign && HandlesOf(window, x) && XGetWindowAttributes(x.display, x.window, &attributes) &&
                      attributes.map_state == IsUnmapped;
  ::SDL_ShowWindow(window);
  if (hidden) {
    XUnmapWindow(x.display, x.window);
    XFlush(x.display);
  }
}

bool SyncSize(SDL_Window* window) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return false;
  int assumedWidth = 0, assumedHeight = 0;
  ::SDL_GetWindowSize(window, &assumedWidth, &assumedHeight);
  ::Window root = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(x.display, x.window, &root, &left, &top, &width, &height, &border, &depth)) return false;
  if (static_cast<int>(width) == assumedWidth && static_cast<int>(height) == assumedHeight) return false;
  // A notification sent by a client gives the position relative to the screen, which SDL is
  // told is unchanged.
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.send_event = True;
  event.xconfigure.display = x.display;
  event.xconfigure.event = event.xconfigure.window = x.window;
  ::SDL_GetWindowPosition(window, &event.xconfigure.x, &event.xconfigure.y);
  event.xconfigure.width = static_cast<int>(width);
  event.xconfigure.height = static_cast<int>(height);
  XPutBackEvent(x.display, &event);
  // The renderer takes the new size, and the program's SDL code gets SDL's size events.
  ::SDL_PumpEvents();
  return true;
}

}  // namespace sdl::x11
