/*
 * Reports which drop types SDL has enabled, and turns one finished drop into a run of SDL events
 * sharing a window id, files before texts.
 */
#include "binding/input/sdl_drop.h"

#include <SDL.h>

#include "binding/foreign_window.h"
#include "binding/windows/window_lookup.h"

namespace sdl {
namespace {

bool Enabled(Uint32 type) { return ::SDL_EventState(type, SDL_QUERY) == SDL_ENABLE; }

// One drop event (queued only while its type is enabled).
void Push(Uint32 type, Uint32 window, const std::string* data) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.drop.windowID = window;
  event.drop.file = data ? ::SDL_strdup(data->c_str()) : nullptr;
  window_system::Queue(event);
}

}  // namespace

TDropsWanted SDL_DropsWanted() {
  // Without video both flags stay false, whatever the event states say.
  if (::SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
  return {Enabled(SDL_DROPFILE), Enabled(SDL_DROPTEXT)};
}

void SDL_DeliverDrop(TSdlWindowId window, const std::vector<std::string>& files, const std::vector<std::string>& texts) {
  // Tested once, ahead of the begin event, so an unknown window never gets a partial run.
  if (!detail::WindowFromId(window)) return;
  Push(SDL_DROPBEGIN, window, nullptr);
  for (const std::string& file : files) Push(SDL_DROPFILE, window, &file);
  for (const std::string& text : texts) Push(SDL_DROPTEXT, window, &text);
  Push(SDL_DROPCOMPLETE, window, nullptr);
}

}  // namespace sdl
