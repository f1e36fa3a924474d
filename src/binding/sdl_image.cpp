#include "sdl_image.h"

#include <SDL.h>
#include <SDL_image.h>

namespace sdl {

PSdlSurface IMG_Load(const char* file) { return ::IMG_Load(file); }

void SDL_FreeSurface(PSdlSurface surface) { ::SDL_FreeSurface(surface); }

}  // namespace sdl
