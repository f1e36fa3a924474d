#pragma once
// An SDL surface with one owner, freed with it.
#include <memory>

struct SDL_Surface;

namespace sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
using TOwnedSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace sdl
