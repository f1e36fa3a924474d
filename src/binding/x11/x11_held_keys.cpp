#include "x11_held_keys.h"

namespace sdl::x11 {

bool KeyDownOnServer(Display* display, unsigned keycode) {
  if (keycode > 255) return false;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  return (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8)) & 1u;
}

}  // namespace sdl::x11
