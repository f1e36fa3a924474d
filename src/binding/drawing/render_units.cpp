/*
 * Converts rectangles and lines from drawing units to window pixels and draws lines at that scale.
 * Straight lines become filled rectangles through ToPixels, in measuring and drawing alike, so
 * both agree on the pixels; slanted ones are left to SDL under a temporary render scale.
 */
#include "binding/drawing/render_units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sdl {

SDL_Rect ToPixels(const TRect& rect, const TRenderUnits& units) {
  const auto edge = [](double at, double scale) { return static_cast<int>(std::lround(at * scale)); };
  const int left = edge(rect.Left, units.x), top = edge(rect.Top, units.y);
  // Right and Bottom hold width and height, and the pixel size is the difference of rounded edges.
  // At 1.5, the one-unit spans from 1 and 2 become pixels 2 to 3 and 3 to 5: widths 1 and 2,
  // without a gap.
  const int right = edge(static_cast<double>(rect.Left) + rect.Right, units.x);
  const int bottom = edge(static_cast<double>(rect.Top) + rect.Bottom, units.y);
  return {left, top, right - left, bottom - top};
}

SDL_Rect LineInPixels(int x1, int y1, int x2, int y2, const TRenderUnits& units) {
  // Both end points belong to the line, hence the added 1: from 2 to 5 it covers 4 units.
  const TRect covered{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
  if (x1 == x2 || y1 == y2) {
    if (units.Pixels()) return {covered.Left, covered.Top, covered.Right, covered.Bottom};
    return ToPixels(covered, units);
  }
  // SDL steps a slanted line at the units' scale: one pixel of margin holds whatever it rounds.
  const int left = static_cast<int>(std::floor(covered.Left * units.x)) - 1;
  const int top = static_cast<int>(std::floor(covered.Top * units.y)) - 1;
  const int right = static_cast<int>(std::ceil((static_cast<double>(covered.Left) + covered.Right) * units.x)) + 1;
  const int bottom = static_cast<int>(std::ceil((static_cast<double>(covered.Top) + covered.Bottom) * units.y)) + 1;
  return {left, top, right - left, bottom - top};
}

int DrawLineInUnits(SDL_Renderer* renderer, int x1, int y1, int x2, int y2, const TRenderUnits& units) {
  if (x1 == x2 || y1 == y2) {
    const TRect covered{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
    const SDL_Rect pixels = ToPixels(covered, units);
    return ::SDL_RenderFillRect(renderer, &pixels);
  }
  ::SDL_RenderSetScale(renderer, static_cast<float>(units.x), static_cast<float>(units.y));
  const int result = ::SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
  ::SDL_RenderSetScale(renderer, 1.0f, 1.0f);
  // The scale is 1 afterwards even if the line failed, whatever it was before.
  return result;
}

}  // namespace sdl
