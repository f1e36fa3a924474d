// TSdlTexture (sdl_13.h): textures made on the current renderer and the ids handed out for them
// (texture_registry.h).
#include <SDL.h>

#include "binding/drawing/picture_texture.h"
#include "binding/drawing/render_selection.h"
#include "binding/sdl_13.h"
#include "binding/seam_hook.h"
#include "binding/drawing/texture_registry.h"

namespace sdl {
namespace {

using seam::Call;
using seam::ShouldFail;

// The current renderer, for a texture of `surface`; none, with SDL's error set, when the seam makes
// the creation fail, there is no surface or no renderer is current.
SDL_Renderer* rendererForSurface(const SDL_Surface* surface) {
  if (ShouldFail(Call::CreateTextureFromSurface)) return nullptr;
  if (!surface) {
    ::SDL_SetError("Parameter 'surface' is invalid");
    return nullptr;
  }
  return detail::currentRenderer();
}

TSdlTextureID createTextureFromSurface(std::uint32_t format, SDL_Surface* surface) {
  SDL_Renderer* const renderer = rendererForSurface(surface);
  if (!renderer) return 0;
  SDL_Texture* texture = nullptr;
  if (format == 0) {
    texture = ::SDL_CreateTextureFromSurface(renderer, surface);
  } else {
    SDL_Surface* const converted = ::SDL_ConvertSurfaceFormat(surface, format, 0);
    if (!converted) return 0;
    texture = ::SDL_CreateTextureFromSurface(renderer, converted);
    ::SDL_FreeSurface(converted);
  }
  return texture ? detail::textures().Register(texture, renderer) : 0;
}

TSdlTextureID takeSurface(TOwnedSurface surface) {
  SDL_Renderer* const renderer = rendererForSurface(surface.get());
  if (!renderer) return 0;
  TTakenPicture taken;
  if (!TakePicture(renderer, std::move(surface), taken)) return 0;
  return detail::textures().Register(taken.texture, renderer, std::move(taken.pixels));
}

TSdlTextureID createTexture(std::uint32_t format, std::int32_t access, std::int32_t w, std::int32_t h) {
  if (ShouldFail(Call::CreateTexture)) return 0;
  SDL_Renderer* const renderer = detail::currentRenderer();
  if (!renderer) return 0;
  if (format == 0) {
    // Format 0 lets the renderer choose: its first, preferred texture format.
    SDL_RendererInfo info{};
    format = (::SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0)
                 ? info.texture_formats[0]
                 : SDL_PIXELFORMAT_ARGB8888;
  }
  SDL_Texture* const texture = ::SDL_CreateTexture(renderer, format, access, w, h);
  return texture ? detail::textures().Register(texture, renderer) : 0;
}

}  // namespace

TSdlTexture TSdlTexture::Create(std::uint32_t format, std::int32_t access, std::int32_t w, std::int32_t h) {
  return TSdlTexture(createTexture(format, access, w, h));
}

TSdlTexture TSdlTexture::Create(std::uint32_t format, PSdlSurface surface) {
  const TSdlTextureID id = createTextureFromSurface(format, surface);
  if (id == 0) throw EBadHandle(::SDL_GetError());
  return TSdlTexture(id);
}

TSdlTexture TSdlTexture::Create(TOwnedSurface surface) {
  const TSdlTextureID id = takeSurface(std::move(surface));
  if (id == 0) throw EBadHandle(::SDL_GetError());
  return TSdlTexture(id);
}

void TSdlTexture::Free() {
  if (FId == 0) return;
  detail::textures().Free(FId);
  FId = 0;
}

}  // namespace sdl
