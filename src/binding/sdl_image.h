#pragma once
// Image loading.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "sdl_13.h"

namespace sdl {

// Decodes the image file at the UTF-8 path into a new surface owned by the caller; none on
// failure, with the reason in IMG_GetError(). A PNG file is first checked to be whole (every
// chunk inside the file, up to IEND), so the decoder never reads past its end.
PSdlSurface IMG_Load(const char* file);
const char* IMG_GetError();
void SDL_FreeSurface(PSdlSurface surface);

struct SurfaceDeleter {
  void operator()(PSdlSurface surface) const { sdl::SDL_FreeSurface(surface); }
};
using TOwnedSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Why these bytes, which start with the PNG signature, are not a whole PNG file; none when
// every chunk lies inside them and the last one is IEND.
std::optional<std::string> FindPngDamage(std::span<const std::uint8_t> bytes);

}  // namespace sdl
