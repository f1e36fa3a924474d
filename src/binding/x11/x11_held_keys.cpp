#include "x11_held_keys.h"

namespace sdl::x11 {
namespace {

// SDL's own check (X11_KeyRepeat) takes a press less than 2 ms after the release as its repeat.
bool Repeats(const TKeptRelease& kept, const TInput& next) {
  return next.kind == TInputKind::KeyDown && next.keycode == kept.event.xkey.keycode &&
         static_cast<std::uint32_t>(next.time - kept.time) < 2;
}

}  // namespace

void KeepRelease(SDL_Window* window, const XEvent& release, std::uint32_t time) {
  SettleRelease(window, nullptr);  // an earlier release the server did not follow with a press
  Connection().keptRelease = TKeptRelease{window, release, time};
}

void SettleRelease(SDL_Window* window, const TInput* next) {
  auto& kept = Connection().keptRelease;
  if (!kept || kept->window != window) return;
  TKeptRelease release = *kept;
  kept.reset();
  if (next && Repeats(release, *next)) return;
  Hand(release.event);
}

void ForgetRelease(SDL_Window* window) {
  auto& kept = Connection().keptRelease;
  if (kept && kept->window == window) kept.reset();
}

}  // namespace sdl::x11
