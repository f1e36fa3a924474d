/*
 * Answers from the renderer's state as SDL reports it at each call and keeps nothing, so an answer
 * holds only until the target, scale, viewport or clip changes.
 */
#include "binding/drawing/window_drawing.h"

namespace sdl {

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return ::SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool DrawsOnWindowUnscaled(SDL_Renderer* renderer) {
  float sx = 0, sy = 0;
  int logicalW = 0, logicalH = 0;
  ::SDL_RenderGetScale(renderer, &sx, &sy);
  ::SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
  return !::SDL_GetRenderTarget(renderer) && ::SDL_RenderGetWindow(renderer) && sx == 1.0f && sy == 1.0f && logicalW == 0 &&
         logicalH == 0;
}

SDL_Rect ClipArea(SDL_Renderer* renderer, const SDL_Rect& viewport) {
  SDL_Rect area = viewport;
  if (::SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip{};
    ::SDL_RenderGetClipRect(renderer, &clip);
    // A clip at (5, 5) in a viewport at (100, 50) becomes (105, 55) on the window.
    clip.x += viewport.x;
    clip.y += viewport.y;
    if (!::SDL_IntersectRect(&area, &clip, &area)) return {};
  }
  return area;
}

}  // namespace sdl
