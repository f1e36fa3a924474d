#include "binding/drawing/render_selection.h"

#include "binding/windows/window_records.h"

namespace sdl::detail {

constinit TRenderSelection selected;

const TRenderUnits& TRenderSelection::Units() const {
  return record ? record->units : pixelUnits;
}

void Select(SDL_Renderer* renderer, TWindowId window) {
  TWindowRecord* const record = renderer ? records().Find(window) : nullptr;
  selected.renderer = renderer;
  selected.window = renderer ? window : 0;
  selected.record = record;
  // Areas are the renderer's made here: one hosted code made itself on the window records none.
  selected.dirty = record && record->renderer == renderer && record->dirty ? &*record->dirty : nullptr;
  selected.pixels = !record || record->units.Pixels();
  selected.Refresh();
}

// After drawing on the whole target there is nothing left to record until the present.
[[gnu::noinline]] void markLineDrawn(int x1, int y1, int x2, int y2, const TRenderUnits& units) {
  if (selected.dirty->Whole()) return;
  const SDL_Rect line = LineInPixels(x1, y1, x2, y2, units);
  selected.dirty->AddDrawn(selected.renderer, &line);
}

}  // namespace sdl::detail

void sdl::seam::detail::OnArmedChanged() { sdl::detail::selected.Refresh(); }
