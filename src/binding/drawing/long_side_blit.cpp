/*
 * Scales a part of a surface of any side length onto a target. Parts within the limit go straight
 * to SDL_BlitScaled; for others, the pixels picked by nearest() go into a temporary surface, which
 * takes on the source's palette, blend mode and modulation before SDL draws it.
 */
#include "binding/drawing/long_side_blit.h"

#include <cstdint>
#include <cstring>

#include "binding/owned_surface.h"

namespace sdl {
namespace {

// The source position whose pixel lands at `at` of `count` pixels scaled from `length`, taken at
// the middle of the target pixel as SDL's nearest-pixel scaling takes it.
int nearest(int at, int count, int length) {
  // The product needs 64 bits for long sides. For 100000 pixels reduced to 4, positions 0 and 3
  // give 12500 and 87500; the result stays below length while at is below count.
  return static_cast<int>((std::int64_t{2} * at + 1) * length / (std::int64_t{2} * count));
}

}  // namespace

int BlitScaledAnySize(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, SDL_Rect* to) {
  SDL_Rect part = from;
  if (part.w <= LongestScaledSide && part.h <= LongestScaledSide) return ::SDL_BlitScaled(source, &part, target, to);
  if (!to || to->w <= 0 || to->h <= 0) return 0;
  // Only a long side is reduced; the other keeps its pixels for SDL to scale.
  const int width = part.w > LongestScaledSide ? to->w : part.w;
  const int height = part.h > LongestScaledSide ? to->h : part.h;
  // A 100000 by 500 part drawn at 800 by 300 gets an 800 by 500 copy, leaving SDL only the height
  // to scale.
  const TOwnedSurface picked(::SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, source->format->format));
  if (!picked) return -1;
  // Pixels are copied as raw bytes, so palette indices keep their colours only with the source's
  // palette.
  if (source->format->palette) ::SDL_SetSurfacePalette(picked.get(), source->format->palette);
  if (SDL_MUSTLOCK(source) && ::SDL_LockSurface(source) != 0) return -1;
  const int bytes = source->format->BytesPerPixel;
  for (int y = 0; y < height; ++y) {
    const int fromY = part.y + (height == part.h ? y : nearest(y, height, part.h));
    const auto* const row = static_cast<const std::uint8_t*>(source->pixels) + static_cast<std::ptrdiff_t>(fromY) * source->pitch;
    auto* const into = static_cast<std::uint8_t*>(picked->pixels) + static_cast<std::ptrdiff_t>(y) * picked->pitch;
    if (width == part.w) {
      std::memcpy(into, row + static_cast<std::ptrdiff_t>(part.x) * bytes, static_cast<std::size_t>(width) * bytes);
      continue;
    }
    for (int x = 0; x < width; ++x)
      std::memcpy(into + static_cast<std::ptrdiff_t>(x) * bytes,
                  row + static_cast<std::ptrdiff_t>(part.x + nearest(x, width, part.w)) * bytes, static_cast<std::size_t>(bytes));
  }
  if (SDL_MUSTLOCK(source)) ::SDL_UnlockSurface(source);
  // The byte copy applied no blending or modulation, so these settings take effect once, in the
  // final blit.
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0xff, g = 0xff, b = 0xff, alpha = 0xff;
  ::SDL_GetSurfaceBlendMode(source, &blend);
  ::SDL_GetSurfaceColorMod(source, &r, &g, &b);
  ::SDL_GetSurfaceAlphaMod(source, &alpha);
  ::SDL_SetSurfaceBlendMode(picked.get(), blend);
  ::SDL_SetSurfaceColorMod(picked.get(), r, g, b);
  ::SDL_SetSurfaceAlphaMod(picked.get(), alpha);
  SDL_Rect whole{0, 0, width, height};
  return ::SDL_BlitScaled(picked.get(), &whole, target, to);
}

}  // namespace sdl
