#pragma once
// The renderer the drawing calls of sdl_13.h draw on: the selected window's, its drawing units,
// and what it has drawn since its last present. A plain global, ready before any code runs, so
// that reading it costs no more than the loads themselves; the fast path of every drawing call
// reads `plain` alone. Internal to the layer.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dirty_areas.h"
#include "rect.h"
#include "render_units.h"
#include "seam_hook.h"

namespace sdl::detail {

using TWindowId = std::uint32_t;  // sdl_13.h's TSdlWindowId, whose calls include this header

struct TRenderSelection {
  SDL_Renderer* renderer = nullptr;
  TWindowId window = 0;  // the window whose renderer is current
  bool pixels = true;       // its units are pixels
  TRenderUnits units;
  // What a software renderer has drawn since its last present; none on other renderers, which
  // present whole frames.
  TDirtyAreas* dirty = nullptr;
  // A renderer is current, its units are pixels and no call is armed to fail (seam_hook.h): every
  // drawing call goes straight to SDL.
  bool plain = false;
  void Refresh() { plain = renderer && pixels && !seam::detail::anyArmed; }
};
extern constinit TRenderSelection selected;

// What is kept per window and per renderer for the selection: each window's drawing units and each
// software renderer's drawn areas.
struct TRenderers {
  std::unordered_map<TWindowId, TRenderUnits> units;
  std::unordered_map<SDL_Renderer*, TDirtyAreas> dirty;
  // Each window's size in pixels as last handed to SDL (window_lifecycle.cpp).
  struct THandedSize {
    int w = 0;
    int h = 0;
  };
  std::unordered_map<TWindowId, THandedSize> handedSize;
  // Each window's renderer, as made here: SDL forgets it with the window when hosted code destroys
  // the window (SDL_DestroyWindow), and the renderer is left pointing at the window SDL freed.
  std::unordered_map<TWindowId, SDL_Renderer*> ofWindow;
  // Renderers of windows hosted code destroyed: kept, never destroyed (see ofWindow), one per such
  // window.
  std::vector<SDL_Renderer*> lost;

  void Select(SDL_Renderer* renderer, TWindowId window);
  // The renderer is about to go: it is no longer selected, and its areas are forgotten.
  void Forget(SDL_Renderer* renderer);
};
TRenderers& renderers();

// The current renderer; none sets SDL's error.
inline SDL_Renderer* currentRenderer() {
  SDL_Renderer* const renderer = selected.renderer;
  if (!renderer) [[unlikely]] ::SDL_SetError("No renderer is selected");
  return renderer;
}

inline const SDL_Rect* asSdlRect(const TRect* rect) {
  static_assert(sizeof(TRect) == sizeof(SDL_Rect));
  return reinterpret_cast<const SDL_Rect*>(rect);
}

// `rect` for SDL: unchanged in pixel units, else converted into `converted`.
inline const SDL_Rect* inPixels(const TRect* rect, SDL_Rect& converted) {
  if (!rect || selected.pixels) return asSdlRect(rect);
  converted = ToPixels(*rect, selected.units);
  return &converted;
}

// Notes an area in pixels, in the viewport, the current renderer draws on; none: the whole target.
inline void markDrawn(const SDL_Rect* area) {
  if (TDirtyAreas* const dirty = selected.dirty) dirty->AddDrawn(selected.renderer, area);
}

// Notes the area of a line, given in units, on a renderer that records what it draws. Out of
// line, so that the drawing call itself stays small enough to be inlined into its callers.
void markLineDrawn(int x1, int y1, int x2, int y2, const TRenderUnits& units);

}  // namespace sdl::detail
