/*
 * Maps ids to textures and draws them. An entry starts with either an SDL texture or a kept
 * surface, and Copy turns the surface into a texture once the renderer can no longer draw it
 * directly.
 */
#include "binding/drawing/texture_registry.h"

#include "binding/drawing/picture_texture.h"
#include "binding/drawing/surface_copy.h"

namespace sdl::detail {

void TTextureEntry::Destroy() {
  scaled.Release();
  if (texture) ::SDL_DestroyTexture(texture);
}

int TTextureEntry::Copy(SDL_Renderer* renderer, const SDL_Rect* src, const SDL_Rect* dst) {
  if (pixels) {
    if (DrawsSurfaces(renderer)) {
      if (scaled.CopySurface(renderer, pixels.get(), src, dst)) return 0;
      return DrawSurface(renderer, pixels.get(), src, dst);
    }
    // The program draws on a render target, or scaled: SDL draws the picture from now on, from
    // a texture of its own.
    texture = ::SDL_CreateTextureFromSurface(renderer, pixels.get());
    // On failure the surface is still held, so a later copy can try again.
    if (!texture) return -1;
    scaled.Release();
    pixels.reset();
  }
  return scaled.Copy(renderer, texture, src, dst);
}

TTextureId TTextureRegistry::Register(SDL_Texture* texture, SDL_Renderer* owner, TOwnedSurface pixels) {
  // Zero stands for no texture, so it is skipped when the counter wraps, as are ids still in use.
  do {
    ++FLastId;
  } while (FLastId == 0 || FTextures.contains(FLastId));
  FTextures.emplace(FLastId, TTextureEntry{texture, owner, {}, std::move(pixels)});
  return FLastId;
}

TTextureEntry* TTextureRegistry::Find(TTextureId id) {
  const auto found = FTextures.find(id);
  return found == FTextures.end() ? nullptr : &found->second;
}

void TTextureRegistry::Free(TTextureId id) {
  if (const auto found = FTextures.find(id); found != FTextures.end()) {
    found->second.Destroy();
    FTextures.erase(found);
  }
}

void TTextureRegistry::ForgetRenderer(SDL_Renderer* renderer) {
  // Entries go without Destroy: SDL destroys a renderer's textures along with it, and destroying
  // them here as well would free them twice.
  std::erase_if(FTextures, [renderer](const auto& entry) { return entry.second.owner == renderer; });
}

}  // namespace sdl::detail
