#pragma once
// How a renderer draws on its window, as SDL_render.c and SDL_render_sw.c have it: what the
// layer's own drawing onto a software renderer's window (surface_copy.h, window_blend.h) asks
// before it lands where SDL's would. Internal to the layer.
#include <SDL.h>

namespace sdl {

bool IsSoftware(SDL_Renderer* renderer);

// Whether the renderer draws straight on its window, pixel for pixel: no render target, no scale,
// no logical size.
bool DrawsOnWindowUnscaled(SDL_Renderer* renderer);

// Where SDL lets a copy land on the window: the viewport, narrowed by the clip rectangle (given
// relative to it); empty where they do not meet.
SDL_Rect ClipArea(SDL_Renderer* renderer, const SDL_Rect& viewport);

}  // namespace sdl
