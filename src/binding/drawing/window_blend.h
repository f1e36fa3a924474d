#pragma once
// Blending a picture onto a software renderer's window straight in the window surface's memory,
// with the vector routine of alpha_blend.h, where SDL would blend the same picture unscaled pixel
// by pixel. What lands on the window is what SDL_RenderCopy of an ARGB8888 texture in
// SDL_BLENDMODE_BLEND, without colour or alpha modulation, would leave there.
#include <SDL.h>

#include <cstdint>

namespace sdl {

// Blends `pixels` (ARGB8888, `width` x `height`, rows packed) onto `renderer`'s window at `dst`
// (none: the whole viewport), in the renderer's viewport and within its clip rectangle, after
// whatever the renderer still has queued. False, with nothing drawn, where the result could differ
// from SDL's: a render target, a scale, a window surface of another format, another size than
// `dst`'s.
bool BlendOntoWindow(SDL_Renderer* renderer, const std::uint32_t* pixels, int width, int height, const SDL_Rect* dst);

}  // namespace sdl
