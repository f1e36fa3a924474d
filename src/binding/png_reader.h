#pragma once
// Decodes PNG files held in memory into 32-bit RGBA surfaces with libpng: every colour type and
// bit depth, transparency from tRNS included, interlaced or not, 16-bit channels rounded to 8.
// Reads never go past the end of the bytes, and libpng's complaints become the failure reason
// instead of lines on standard error.
#include <cstdint>
#include <span>

struct SDL_Surface;

namespace sdl {

// A new surface, or none with the reason in SDL's error text.
SDL_Surface* DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace sdl
