#include "binding/drawing/surface_copy.h"

#include "binding/drawing/long_side_blit.h"
#include "binding/owned_surface.h"
#include "binding/drawing/window_drawing.h"

namespace sdl {

bool DrawsSurfaces(SDL_Renderer* renderer) { return IsSoftware(renderer) && DrawsOnWindowUnscaled(renderer); }

// The steps of SDL_RenderCopy and of the software renderer's copy command (SDL_render.c,
// SDL_render_sw.c), in their order.
int DrawSurface(SDL_Renderer* renderer, SDL_Surface* picture, const SDL_Rect* src, const SDL_Rect* dst) {
  SDL_Rect from{0, 0, picture->w, picture->h};
  if (src && !::SDL_IntersectRect(src, &from, &from)) return 0;
  SDL_Rect viewport{};
  ::SDL_RenderGetViewport(renderer, &viewport);
  SDL_Rect to{0, 0, viewport.w, viewport.h};
  if (dst) {
    if (!::SDL_HasIntersection(dst, &to)) return 0;
    to = *dst;
  }
  // What was drawn before must be on the window before this lands on it.
  if (::SDL_RenderFlush(renderer) != 0) return -1;
  SDL_Surface* const window = ::SDL_GetWindowSurface(::SDL_RenderGetWindow(renderer));
  if (!window) return -1;
  const SDL_Rect clip = ClipArea(renderer, viewport);
  SDL_Rect previousClip{};
  ::SDL_GetClipRect(window, &previousClip);
  ::SDL_SetClipRect(window, &clip);
  to.x += viewport.x;
  to.y += viewport.y;
  int result = 0;
  if (from.w == to.w && from.h == to.h) {
    result = ::SDL_BlitSurface(picture, &from, window, &to);
  } else if (to.x < 0 || to.y < 0 || to.x + to.w > window->w || to.y + to.h > window->h) {
    // Scaled past the window's edges: scaled whole into a copy first, then clipped, so that the
    // proportions do not change at the edge.
    const TOwnedSurface scaled(::SDL_CreateRGBSurfaceWithFormat(0, to.w, to.h, 0, picture->format->format));
    result = scaled ? ScaleOnto(picture, from, scaled.get()) : -1;
    if (result == 0) result = ::SDL_BlitSurface(scaled.get(), nullptr, window, &to);
  } else {
    result = BlitScaledAnySize(picture, from, window, &to);
  }
  ::SDL_SetClipRect(window, &previousClip);
  return result;
}

int ScaleOnto(SDL_Surface* picture, const SDL_Rect& from, SDL_Surface* into) {
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  ::SDL_GetSurfaceBlendMode(picture, &blend);
  ::SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_Rect whole{0, 0, into->w, into->h};
  const int result = BlitScaledAnySize(picture, from, into, &whole);
  ::SDL_SetSurfaceBlendMode(picture, blend);
  ::SDL_SetSurfaceBlendMode(into, blend);
  return result;
}

}  // namespace sdl
