#pragma once
// Blending a row of pixels with alpha over another, to the bit as SDL 2's blitter on x86 does for
// SDL_BLENDMODE_BLEND from ARGB8888 onto ARGB8888 or XRGB8888 (its MMX routine, one pixel at a
// time): here with vector instructions, several pixels at a time, and whole groups of transparent
// or opaque pixels skipped or copied.
#include <cstdint>

namespace sdl {

// Whether BlendRow gives SDL's pixels on this machine: only where SDL itself blends with the
// routine it copies.
bool BlendRowMatchesSdl();

// Blends `count` ARGB8888 pixels of `src` over `dst`: per channel (s*a >> 8) + (d*(255-a) >> 8),
// alpha taking 255 for s; a pixel of alpha 0 leaves `dst`, one of alpha 255 replaces it.
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int count);

}  // namespace sdl
