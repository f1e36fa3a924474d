#include "sdl.h"

#include <SDL.h>

#include "foreign_window.h"

namespace sdl {

std::uint32_t SDL_WasInit(std::uint32_t flags) { return ::SDL_WasInit(flags); }

int SDL_InitSubSystem(std::uint32_t flags) {
  if (flags & SDL_VIDEO_SUBSYSTEM) {
    // SDL lives inside someone else's program here: it must not take over process signals,
    // and the software renderer must draw straight to the window, not through a hidden
    // OpenGL renderer.
    ::SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ::SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The screen saver is the desktop's business, not a drawing surface's.
    ::SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The windows handed to SDL are X11 windows (on a Wayland desktop, XWayland's), whatever
    // driver SDL would pick by itself.
    ::SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  }
  const int result = (flags & SDL_VIDEO_SUBSYSTEM) ? window_system::StartVideo() : 0;
  if (result != 0) return result;
  if (flags & ~SDL_VIDEO_SUBSYSTEM)
    if (const int others = ::SDL_InitSubSystem(flags & ~SDL_VIDEO_SUBSYSTEM); others != 0) return others;
  if (flags & SDL_VIDEO_SUBSYSTEM) {
    // With file and text drops disabled SDL registers no drag-and-drop on the windows it wraps,
    // which belong to the toolkit; hosted code that enables them gets drops through the frame
    // (sdl_drop.h), with SDL's begin and complete events around them.
    ::SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    ::SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
  }
  return 0;
}

void SDL_QuitSubSystem(std::uint32_t flags) {
  if (flags & ~SDL_VIDEO_SUBSYSTEM) ::SDL_QuitSubSystem(flags & ~SDL_VIDEO_SUBSYSTEM);
  if (flags & SDL_VIDEO_SUBSYSTEM) window_system::StopVideo();
}

const char* SDL_GetError() { return ::SDL_GetError(); }

}  // namespace sdl
