#pragma once
// Drawing units: positions and sizes given to a window's renderer are in units of the control's
// geometry, and one unit may be several pixels (a screen of pixel ratio 2) or a fraction more
// (ratio 1.5). Everything here turns units into whole pixels.
#include <SDL.h>

#include "binding/rect.h"

namespace sdl {

// How many pixels one unit of a window's drawing positions is, across and down.
struct TRenderUnits {
  double x = 1;
  double y = 1;
  bool Pixels() const { return x == 1 && y == 1; }
};

// The rectangle (x, y, w, h) in units as whole pixels: each edge is rounded on its own, so
// rectangles that meet in units meet in pixels and one covering the whole surface in units
// covers every pixel of it.
SDL_Rect ToPixels(const TRect& rect, const TRenderUnits& units);

// The pixels a line between two points in units may touch, rounded outward: every pixel
// DrawLineInUnits can change lies inside.
SDL_Rect LineInPixels(int x1, int y1, int x2, int y2, const TRenderUnits& units);

// Draws the line between two points given in units. A straight line covers the units it runs
// through, each as many pixels wide as a unit; a slanted one is drawn by SDL at the units' scale.
int DrawLineInUnits(SDL_Renderer* renderer, int x1, int y1, int x2, int y2, const TRenderUnits& units);

}  // namespace sdl
