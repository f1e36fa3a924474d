#pragma once
// Drawing a picture the layer keeps as a surface (a texture of the software renderer that took a
// decoded picture's memory instead of copying it) as SDL_RenderCopy would draw a texture holding
// the same pixels: the same clipping, viewport, nearest-pixel scaling and blending, through the
// same SDL blits the software renderer uses for its own textures (a picture with a side longer
// than those blits scale through long_side_blit.h, which reduces that side first).
#include <SDL.h>

namespace sdl {

// Whether `renderer` can draw such a surface as it draws its textures: a software renderer
// drawing on its window, unscaled, without a logical size.
bool DrawsSurfaces(SDL_Renderer* renderer);

// Copies `picture` (its own blend mode, no colour or alpha modulation) onto the renderer's
// window, after whatever the renderer still has queued; src and dst as for SDL_RenderCopy. Only
// where DrawsSurfaces. 0, or -1 with SDL's error.
int DrawSurface(SDL_Renderer* renderer, SDL_Surface* picture, const SDL_Rect* src, const SDL_Rect* dst);

// Scales the `from` part of `picture` onto the whole of `into` without blending, as the software
// renderer scales a texture it copies blended, and gives `into` the picture's blend mode. Sides
// over SDL's scaling limit are scaled too (long_side_blit.h). 0, or -1 with SDL's error.
int ScaleOnto(SDL_Surface* picture, const SDL_Rect& from, SDL_Surface* into);

}  // namespace sdl
