// A wrapped window's life: wrapping it (its record made, window_records.h), showing it, following
// its size and drawing units, and letting it go (its record with it). What the window system does
// for it is foreign_window.h's.
#include <SDL.h>

#include "binding/windows/event_filter.h"
#include "binding/foreign_window.h"
#include "binding/drawing/render_selection.h"
#include "binding/sdl_additions.h"
#include "binding/seam_hook.h"
#include "binding/windows/window_lookup.h"
#include "binding/windows/window_records.h"

namespace sdl {

TSdlWindowId SDL_CreateWindowFrom(std::uintptr_t nativeWindow, bool openGL) {
  if (seam::ShouldFail(seam::Call::CreateWindowFrom)) return 0;
  // Read by SDL while it wraps the window: an OpenGL-capable window loads the GL library.
  ::SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, openGL ? "1" : "0");
  SDL_Window* const window = ::SDL_CreateWindowFrom(reinterpret_cast<const void*>(nativeWindow));
  if (!window) return 0;
  window_system::StopRawInputEvents(window);
  window_system::PrepareInput();
  const TSdlWindowId id = ::SDL_GetWindowID(window);
  // A fresh record: nothing of a window that went before it carries over.
  detail::records().Remove(id);
  detail::records().Of(id);
  return id;
}

void SDL_ShowWindow(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (!sdlWindow) return;
  window_system::ShowKeepingVisibility(sdlWindow);
}

TSdlWindowFlags SDL_GetWindowFlags(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  return sdlWindow ? ::SDL_GetWindowFlags(sdlWindow) : 0;
}

void SDL_DestroyWindow(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  // A window hosted code destroyed itself: its record goes, its renderer is kept (sdl_13.cpp).
  SDL_DestroyRenderer(window);
  if (!sdlWindow) return;
  detail::records().Remove(window);
  window_system::Forget(sdlWindow);
  ::SDL_DestroyWindow(sdlWindow);
  // Nothing the program polls afterwards names a window that is gone.
  detail::DropEventsOf(window);
}

namespace {

// Hands SDL the window's size: `handOver` tells SDL the size when it changed and says whether it
// did; the size SDL then has is returned and kept as the one last handed over.
template <typename HandOver>
TSdlSize HandOverWindowSize(TSdlWindowId window, HandOver handOver, bool present = true) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (!sdlWindow) return {};
  const bool told = handOver(sdlWindow);
  TSdlSize size;
  ::SDL_GetWindowSize(sdlWindow, &size.w, &size.h);
  // SDL may have taken a size before the window had it (hosted code's SDL_SetWindowFullscreen
  // sets SDL's size at once): what counts is the size last handed over here.
  auto& handed = detail::records().Of(window).handedSize;
  const bool changed = told || handed.w != size.w || handed.h != size.h;
  handed = {size.w, size.h};
  if (changed) {
    // OpenGL takes a window's new size for its buffers at the next swap: the renderer presents
    // what it holds once, so that its next drawing lands on buffers of the new size.
    SDL_Renderer* const renderer = ::SDL_GetRenderer(sdlWindow);
    if (present && renderer && (::SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL)) ::SDL_RenderPresent(renderer);
    // A software renderer draws on a new surface, of which nothing has been shown yet.
    detail::TWindowRecord& record = detail::records().Of(window);
    if (renderer && record.renderer == renderer && record.dirty) record.dirty->AddWhole();
  }
  return size;
}

}  // namespace

TSdlSize SDL_SyncWindowSize(TSdlWindowId window) { return HandOverWindowSize(window, window_system::SyncSize); }

TSdlSize SDL_SetWindowPixelSize(TSdlWindowId window, TSdlSize pixels, bool present) {
  return HandOverWindowSize(
      window, [pixels](SDL_Window* sdlWindow) { return window_system::HandSize(sdlWindow, pixels.w, pixels.h); }, present);
}

void SDL_SetRenderUnits(TSdlWindowId window, double sx, double sy) {
  if (!detail::WindowFromId(window)) return;
  const TRenderUnits units{sx > 0 ? sx : 1, sy > 0 ? sy : 1};
  detail::records().Of(window).units = units;
  auto& selected = detail::selected;
  if (window == selected.window) detail::Select(selected.renderer, window);
}

}  // namespace sdl
