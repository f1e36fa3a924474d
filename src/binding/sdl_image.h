#pragma once
// Image loading.
#include "sdl_13.h"

namespace sdl {

// Decodes the image file at the UTF-8 path into a new surface owned by the caller; none on failure.
PSdlSurface IMG_Load(const char* file);
void SDL_FreeSurface(PSdlSurface surface);

}  // namespace sdl
