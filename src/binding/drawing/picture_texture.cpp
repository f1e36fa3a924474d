#include "binding/drawing/picture_texture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "binding/drawing/window_drawing.h"

namespace sdl {
namespace {

// The most a band uploaded at once holds: what a graphics driver may copy aside for one upload.
constexpr std::size_t BandBytes = 16u << 20;

// The textures SDL makes scale by the nearest pixel unless the program asked otherwise.
bool scalesByNearestPixel() {
  const char* const quality = ::SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
  return !quality || std::strcmp(quality, "0") == 0 || SDL_strcasecmp(quality, "nearest") == 0;
}

// A surface as the picture loader makes it: a texture of it would hold its pixels unchanged.
bool plain(SDL_Surface* surface) {
  Uint8 r = 0, g = 0, b = 0, a = 0;
  ::SDL_GetSurfaceColorMod(surface, &r, &g, &b);
  ::SDL_GetSurfaceAlphaMod(surface, &a);
  const Uint32 format = surface->format->format;
  return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && surface->pixels &&
         !(surface->flags & (SDL_PREALLOC | SDL_RLEACCEL)) && !::SDL_HasColorKey(surface) && (r & g & b & a) == 0xff;
}

// Gives the memory of `bytes` bytes from `at` back to the system, as far as it covers whole pages.
// Nothing reads it again: the surface is freed once every band is uploaded.
void giveBack(std::uint8_t* at, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
  const auto last = (reinterpret_cast<std::uintptr_t>(at) + bytes) / page * page;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// An SDL texture of the surface, uploaded band by band, each band's memory given back after it.
SDL_Texture* uploadInBands(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* const texture =
      ::SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
  if (!texture) return nullptr;
  ::SDL_SetTextureBlendMode(texture, surface->format->Amask ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const auto pitch = static_cast<std::size_t>(surface->pitch);
  const int rows = static_cast<int>(std::max<std::size_t>(1, BandBytes / pitch));
  auto* const pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; y += rows) {
    const SDL_Rect band{0, y, surface->w, std::min(rows, surface->h - y)};
    std::uint8_t* const from = pixels + static_cast<std::size_t>(y) * pitch;
    if (::SDL_UpdateTexture(texture, &band, from, surface->pitch) != 0) {
      ::SDL_DestroyTexture(texture);
      return nullptr;
    }
    giveBack(from, static_cast<std::size_t>(band.h) * pitch);
  }
  return texture;
}

}  // namespace

bool TakePicture(SDL_Renderer* renderer, TOwnedSurface surface, TTakenPicture& taken) {
  taken = {};
  if (!plain(surface.get())) {
    taken.texture = ::SDL_CreateTextureFromSurface(renderer, surface.get());
    return taken.texture != nullptr;
  }
  if (IsSoftware(renderer) && scalesByNearestPixel()) {
    ::SDL_SetSurfaceBlendMode(surface.get(), surface->format->Amask ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    taken.pixels = std::move(surface);
    return true;
  }
  taken.texture = uploadInBands(renderer, surface.get());
  return taken.texture != nullptr;
}

}  // namespace sdl
