/*
 * Frees surfaces through SDL, keeping SDL.h out of the header.
 */
#include "owned_surface.h"

#include <SDL.h>

namespace sdl {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { ::SDL_FreeSurface(surface); }

}  // namespace sdl
