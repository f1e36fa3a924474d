/*
 * Copies a window's units and a pointer to its renderer's drawn areas from the maps into one
 * global, then recomputes its fast-path flag, which is also refreshed when arming changes.
 */
#include "render_selection.h"

namespace sdl::detail {

constinit TRenderSelection selected;

TRenderers& renderers() {
  static TRenderers state;
  return state;
}

void TRenderers::Select(SDL_Renderer* renderer, TWindowId window) {
  selected.renderer = renderer;
  selected.window = renderer ? window : 0;
  const auto found = units.find(selected.window);
  selected.units = found == units.end() ? TRenderUnits{} : found->second;
  const auto areas = dirty.find(renderer);
  // Points into the map: rehashing keeps element addresses, so only erasing the entry invalidates
  // it.
  selected.dirty = areas == dirty.end() ? nullptr : &areas->second;
  selected.pixels = selected.units.Pixels();
  selected.Refresh();
}

void TRenderers::Forget(SDL_Renderer* renderer) {
  // Deselects before the erase, which would leave selected.dirty dangling.
  if (selected.renderer == renderer) Select(nullptr, 0);
  dirty.erase(renderer);
}

// After drawing on the whole target there is nothing left to record until the present.
[[gnu::noinline]] void markLineDrawn(int x1, int y1, int x2, int y2, const TRenderUnits& units) {
  // selected.dirty must not be null here; SDL_RenderDrawLine tests it before calling.
  if (selected.dirty->Whole()) return;
  const SDL_Rect line = LineInPixels(x1, y1, x2, y2, units);
  selected.dirty->AddDrawn(selected.renderer, &line);
}

}  // namespace sdl::detail

void sdl::seam::detail::OnArmedChanged() { sdl::detail::selected.Refresh(); }
