#pragma once
// Pixels made elsewhere (on another thread, by another program) shown through a frame's renderer:
// a streaming texture refreshed in place, and copied in the target's pixels whatever drawing units
// the window has, since such a picture is measured in pixels.
#include <cstdint>

#include "binding/sdl_13.h"

namespace sdl {

// 0xAARRGGBB pixels, one 32-bit word each: SDL_PIXELFORMAT_ARGB8888.
inline constexpr std::uint32_t PIXELFORMAT_ARGB8888 = 0x16362004u;

// Replaces the pixels of an area of the texture (x, y, width, height; none: all of it) with rows of
// `pitch` bytes in the texture's format. 0, or -1 with SDL's error.
int SDL_UpdateTexture(const TSdlTexture& texture, PSdlRect area, const void* pixels, int pitch);
// Copies the texture onto the current renderer as SDL_RenderCopy does, but with both rectangles in
// pixels (none: the whole texture, the whole target). 0, or -1 with SDL's error.
int RenderCopyInPixels(const TSdlTexture& texture, PSdlRect src, PSdlRect dst);

}  // namespace sdl
