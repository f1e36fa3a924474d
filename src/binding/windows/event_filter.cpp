/*
 * Runs SDL's event queue through a filter that reads the window id each event carries and discards
 * those matching the given one.
 */
#include "binding/windows/event_filter.h"

#include <SDL.h>

namespace sdl::detail {
namespace {

// The window an event names; 0 for events of no window.
TSdlWindowId WindowOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
  }
}

}  // namespace

// The filter returns 0 to drop an event and 1 to keep it. The id must not be 0, which would match
// events of no window.
void DropEventsOf(TSdlWindowId window) {
  ::SDL_FilterEvents([](void* gone, SDL_Event* event) { return WindowOf(*event) == *static_cast<TSdlWindowId*>(gone) ? 0 : 1; }, &window);
}

}  // namespace sdl::detail
