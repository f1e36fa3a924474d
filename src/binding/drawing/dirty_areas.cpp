#include "binding/drawing/dirty_areas.h"

#include <algorithm>
#include <cmath>

#include "binding/foreign_window.h"

namespace sdl {
namespace {

// More rectangles cost more requests to the X server than the pixels they leave out save.
constexpr std::size_t MaxAreas = 8;

// Plain arithmetic rather than SDL's calls: drawing calls record an area each, and a call into
// the library for each comparison would cost more than the drawing of a short line.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Two areas are sent as one when their union adds no pixels beyond what sending both would
// (a box moved a little, the old place and the new).
bool WorthMerging(const SDL_Rect& a, const SDL_Rect& b) { return Area(Union(a, b)) <= Area(a) + Area(b); }

}  // namespace

void TDirtyAreas::Add(const SDL_Rect& area) {
  if (FWhole || area.w <= 0 || area.h <= 0) return;
  // Drawing the same place again, the everyday case of an animation, changes nothing.
  for (const SDL_Rect& each : FAreas)
    if (Contains(each, area)) return;
  SDL_Rect merged = area;
  // Merging may make the grown area touch others it did not touch before.
  for (bool grown = true; grown;) {
    grown = false;
    for (auto it = FAreas.begin(); it != FAreas.end(); ++it) {
      if (WorthMerging(*it, merged)) {
        merged = Union(*it, merged);
        FAreas.erase(it);
        grown = true;
        break;
      }
    }
  }
  FAreas.push_back(merged);
  if (FAreas.size() > MaxAreas) {
    SDL_Rect bounds = FAreas.front();
    for (const SDL_Rect& each : FAreas) bounds = Union(bounds, each);
    FAreas.assign(1, bounds);
  }
}

void TDirtyAreas::AddDrawn(SDL_Renderer* renderer, const SDL_Rect* area) {
  if (FWhole) return;
  if (!area) {
    AddWhole();
    return;
  }
  SDL_Rect viewport{};
  ::SDL_RenderGetViewport(renderer, &viewport);
  float sx = 1, sy = 1;
  ::SDL_RenderGetScale(renderer, &sx, &sy);
  if (sx == 1 && sy == 1) [[likely]] {
    Add({area->x + viewport.x, area->y + viewport.y, area->w, area->h});
    return;
  }
  // Scaled, the area's edges may fall between pixels: rounded outward.
  const int left = static_cast<int>(std::floor((viewport.x + area->x) * sx));
  const int top = static_cast<int>(std::floor((viewport.y + area->y) * sy));
  const int right = static_cast<int>(std::ceil((viewport.x + area->x + area->w) * sx));
  const int bottom = static_cast<int>(std::ceil((viewport.y + area->y + area->h) * sy));
  Add({left, top, right - left, bottom - top});
}

void TDirtyAreas::Present(SDL_Renderer* renderer) {
  SDL_Rect target{};
  ::SDL_GetRendererOutputSize(renderer, &target.w, &target.h);
  if (FWhole) {
    PresentWhole(renderer, target);
    return;
  }
  FShownWidth = target.w;
  FShownHeight = target.h;
  FPresented.clear();
  for (const SDL_Rect& area : FAreas) {
    SDL_Rect clipped;
    if (::SDL_IntersectRect(&area, &target, &clipped)) FPresented.push_back(clipped);
  }
  FAreas.clear();
  if (FPresented.empty()) return;
  // What SDL_RenderPresent does on the software renderer, for these areas only: finish the
  // queued drawing on the window surface, then send the areas to the window.
  SDL_Window* const window = ::SDL_RenderGetWindow(renderer);
  ::SDL_RenderFlush(renderer);
  if (!window || ::SDL_UpdateWindowSurfaceRects(window, FPresented.data(), static_cast<int>(FPresented.size())) != 0)
    PresentWhole(renderer, target);
}

void TDirtyAreas::PresentWhole(SDL_Renderer* renderer, const SDL_Rect& target) {
  ::SDL_RenderPresent(renderer);
  FWhole = false;
  FAreas.clear();
  FPresented.assign(1, target);
  FShownWidth = target.w;
  FShownHeight = target.h;
}

void TDirtyAreas::ShowAgain(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas) {
  SDL_Rect target{};
  ::SDL_GetRendererOutputSize(renderer, &target.w, &target.h);
  // The size is compared before the window surface is asked for: asked for after a new size, SDL
  // would make the new one.
  // The put back sends the pixels through the connection, SDL's present shares them with the X
  // server: worth it for the strips a scroll uncovers, not for a whole frame shown again (a page
  // of a tab), where the present's one wait costs less than copying the frame through the socket.
  long long lost = 0;
  for (const SDL_Rect& area : areas) lost += static_cast<long long>(area.w) * area.h;
  const bool small = lost <= static_cast<long long>(target.w) * target.h / 4;
  SDL_Window* const window = ::SDL_RenderGetWindow(renderer);
  if (small && Empty() && window && !::SDL_GetRenderTarget(renderer) && target.w == FShownWidth &&
      target.h == FShownHeight && window_system::PutBack(window, areas.data(), static_cast<int>(areas.size())))
    return;
  AddWhole();
  Present(renderer);
}

}  // namespace sdl
