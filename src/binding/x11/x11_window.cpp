// Showing a wrapped window and handing SDL its new size, on SDL's own X connection.
#include "../foreign_window.h"
#include "x11_connection.h"

namespace sdl::window_system {

// A wrapped window belongs to the toolkit, which alone decides whether it is on screen; SDL maps
// it while showing it, so a window the toolkit keeps hidden is unmapped again right away.
void ShowKeepingVisibility(SDL_Window* window) {
  x11::TWindowHandles x{};
  const bool foreign = (::SDL_GetWindowFlags(window) & SDL_WINDOW_FOREIGN) != 0;
  XWindowAttributes attributes{};
  const bool hidden = foreign && x11::HandlesOf(window, x) && XGetWindowAttributes(x.display, x.window, &attributes) &&
                      attributes.map_state == IsUnmapped;
  const x11::TLayerRequests layer;
  ::SDL_ShowWindow(window);
  if (hidden) {
    XUnmapWindow(x.display, x.window);
    XFlush(x.display);
  }
}

bool SyncSize(SDL_Window* window) {
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return false;
  ::Window root = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(x.display, x.window, &root, &left, &top, &width, &height, &border, &depth)) return false;
  return HandSize(window, static_cast<int>(width), static_cast<int>(height));
}

bool HandSize(SDL_Window* window, int width, int height) {
  x11::TWindowHandles x{};
  if (width <= 0 || height <= 0 || !x11::HandlesOf(window, x)) return false;
  int assumedWidth = 0, assumedHeight = 0;
  ::SDL_GetWindowSize(window, &assumedWidth, &assumedHeight);
  if (width == assumedWidth && height == assumedHeight) return false;
  // SDL is told the position it has is unchanged.
  int left = 0, top = 0;
  ::SDL_GetWindowPosition(window, &left, &top);
  XEvent event = x11::ConfigureNotification(x, left, top, width, height);
  // The renderer takes the new size, and the program's SDL code gets SDL's size events.
  x11::Hand(event);
  return true;
}

void SettleOwnGeometry(SDL_Window* window) {
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return;
  int left = 0, top = 0, width = 0, height = 0;
  ::SDL_GetWindowPosition(window, &left, &top);
  ::SDL_GetWindowSize(window, &width, &height);
  XEvent event = x11::ConfigureNotification(x, left, top, width, height);
  x11::Hand(event);
}

}  // namespace sdl::window_system
