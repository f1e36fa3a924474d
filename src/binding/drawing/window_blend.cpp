/*
 * Checks the renderer and the size, flushes what is queued, checks the window surface, then blends
 * the visible rows into it. Each refusal comes before a pixel of the picture is written, so on
 * false the caller can still draw it through SDL. One rectangle in window pixels clips both source
 * and surface.
 */
#include "binding/drawing/window_blend.h"

#include "binding/drawing/alpha_blend.h"
#include "binding/drawing/window_drawing.h"

namespace sdl {
namespace {

// Where SDL lets a copy draw: ClipArea, within the surface.
SDL_Rect drawableArea(SDL_Renderer* renderer, const SDL_Rect& viewport, const SDL_Surface& surface) {
  SDL_Rect area = ClipArea(renderer, viewport);
  const SDL_Rect whole{0, 0, surface.w, surface.h};
  if (!::SDL_IntersectRect(&area, &whole, &area)) return {};
  return area;
}

}  // namespace

bool BlendOntoWindow(SDL_Renderer* renderer, const std::uint32_t* pixels, int width, int height, const SDL_Rect* dst) {
  if (!BlendRowMatchesSdl() || !DrawsOnWindowUnscaled(renderer)) return false;
  SDL_Window* const window = ::SDL_RenderGetWindow(renderer);
  SDL_Rect viewport{};
  ::SDL_RenderGetViewport(renderer, &viewport);
  SDL_Rect to = dst ? *dst : SDL_Rect{0, 0, viewport.w, viewport.h};
  if (to.w != width || to.h != height) return false;
  // What was drawn before must be on the surface before this lands on it.
  if (::SDL_RenderFlush(renderer) != 0) return false;
  SDL_Surface* const surface = ::SDL_GetWindowSurface(window);
  if (!surface || SDL_MUSTLOCK(surface) || !surface->pixels ||
      (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888))
    return false;
  to.x += viewport.x;
  to.y += viewport.y;
  const SDL_Rect area = drawableArea(renderer, viewport, *surface);
  SDL_Rect drawn{};
  // A picture wholly outside the area is done, not refused, so the answer is true.
  if (!::SDL_IntersectRect(&to, &area, &drawn)) return true;
  // With width 100, to at (-10, -5) and drawn at (0, 0), from starts at 5 * 100 + 10 = 510, past
  // the clipped rows and columns.
  const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(drawn.y - to.y) * width + (drawn.x - to.x);
  auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(drawn.y) * surface->pitch;
  for (int y = 0; y < drawn.h; ++y, from += width, row += surface->pitch)
    BlendRow(from, reinterpret_cast<std::uint32_t*>(row) + drawn.x, drawn.w);
  return true;
}

}  // namespace sdl
