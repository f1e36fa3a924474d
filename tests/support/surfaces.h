#pragma once
// Small SDL surfaces made of solid blocks of colour, owned by a smart pointer.
#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace testsupport {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A width x height surface split into equal vertical stripes of the given 0xRRGGBB colours.
inline Surface Stripes(int width, int height, std::initializer_list<std::uint32_t> colours) {
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  const int stripe = width / static_cast<int>(colours.size());
  int index = 0;
  for (const std::uint32_t colour : colours) {
    const SDL_Rect area{index * stripe, 0, stripe, height};
    SDL_FillRect(surface.get(), &area, 0xff000000u | colour);
    ++index;
  }
  return surface;
}

}  // namespace testsupport
