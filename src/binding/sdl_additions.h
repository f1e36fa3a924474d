#pragma once
// The layer's own calls beside the older SDL generation's view (sdl_13.h), which that generation
// did not have: following a wrapped window's size, drawing units, presenting the whole target and
// what a present sent, and what the current renderer is, holds and can hold.
#include <cstdint>
#include <string>
#include <vector>

#include "rect.h"
#include "sdl_13.h"

namespace sdl {

// Reads the size the window system now gives the wrapped window and, when SDL still assumes
// another, tells SDL, so that the window's renderer covers exactly the new area from its next
// call on. Returns the size in pixels; 0 x 0 for an unknown window.
TSdlSize SDL_SyncWindowSize(TSdlWindowId window);
// The same with the size the window was given, in pixels, known to the caller: nothing is asked of
// the window system. An OpenGL window's renderer presents once at a new size (OpenGL takes the
// size for its buffers at a swap), unless `present` is false: the window's picture is then left to
// whoever draws on it with OpenGL of its own, whose next swap takes the size.
TSdlSize SDL_SetWindowPixelSize(TSdlWindowId window, TSdlSize pixels, bool present = true);
// Positions and sizes given to the window's renderer are in units of `sx` by `sy` pixels
// (1 by 1 until set). Rectangle edges are rounded to whole pixels, so rectangles that meet in
// units meet in pixels and one covering the whole surface in units covers every pixel of it.
void SDL_SetRenderUnits(TSdlWindowId window, double sx, double sy);

// Shows the whole target, as after the window was uncovered.
void RenderPresentWhole();
// Shows `areas` of the current renderer's window (in pixels; the screen lost them) again as last
// presented. On a software renderer with nothing drawn since its last present, areas of at most a
// quarter of the window are put back from the window surface without waiting for the X server;
// otherwise this is RenderPresentWhole.
void RenderShowAgain(const std::vector<TRect>& areas);
// What the current renderer's last present sent to its window, in pixels; one rectangle of the
// whole target for renderers that always present whole frames.
std::vector<TRect> LastPresentedAreas();

// Index of the first render driver named exactly `name`, or -1.
int FindRenderDriver(const std::string& name);

// Name of the current renderer's driver, or "" when none is current.
std::string CurrentRendererName();
// The size in pixels of the current renderer's target; 0 x 0 when none is current.
TSdlSize RenderOutputSize();
// The largest texture the current renderer can hold; 0 x 0 when it has no limit of its own or
// none is current.
TSdlSize RenderMaxTextureSize();
// Reads an area of the current renderer's target, in pixels, back as 0xAARRGGBB pixels, row by
// row; empty on failure.
std::vector<std::uint32_t> ReadPixels(const TRect& area);

}  // namespace sdl
