#pragma once
// The renderer the drawing calls of sdl_13.h draw on: the selected window's, with its record
// (window_records.h) and what the fast path reads of it. A plain global, ready before any code
// runs and holding nothing it owns, so that reading it costs no more than the loads themselves;
// the fast path of every drawing call reads `plain` alone. It never outlives the record it points
// at: a record that goes is deselected first. Internal to the layer.
#include <SDL.h>

#include <cstdint>

#include "binding/drawing/dirty_areas.h"
#include "binding/rect.h"
#include "binding/drawing/render_units.h"
#include "binding/seam_hook.h"

namespace sdl::detail {

using TWindowId = std::uint32_t;  // sdl_13.h's TSdlWindowId, whose calls include this header
struct TWindowRecord;

inline constexpr TRenderUnits pixelUnits{};  // a unit is a pixel

struct TRenderSelection {
  SDL_Renderer* renderer = nullptr;
  TWindowId window = 0;  // the window whose renderer is current
  TWindowRecord* record = nullptr;  // its record; none for a window the layer keeps nothing for
  bool pixels = true;    // its units are pixels
  // What a software renderer made here has drawn since its last present (the record's); none on
  // other renderers, which present whole frames.
  TDirtyAreas* dirty = nullptr;
  // A renderer is current, its units are pixels and no call is armed to fail (seam_hook.h): every
  // drawing call goes straight to SDL.
  bool plain = false;
  void Refresh() { plain = renderer && pixels && !seam::detail::anyArmed.load(std::memory_order_relaxed); }
  // The drawing units of the current window (pixels without a record).
  const TRenderUnits& Units() const;
};
extern constinit TRenderSelection selected;

// Makes the window's renderer the current one (none: nothing is selected).
void Select(SDL_Renderer* renderer, TWindowId window);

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
  converted = ToPixels(*rect, selected.Units());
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
