#pragma once
// The texture ids the layer hands out (TSdlTexture, texture_ids.cpp) and what each names: an SDL texture, its
// blended copy at a scale (blend_cache.h), or a picture the layer keeps as a surface
// (picture_texture.h). Internal to the layer.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "binding/drawing/blend_cache.h"
#include "binding/owned_surface.h"

namespace sdl::detail {

using TTextureId = std::uint32_t;  // sdl_13.h's TSdlTextureID, whose calls include this header

// A texture the layer handed out an id for. SDL frees both textures with their renderer; a
// picture kept as a surface goes with the entry.
struct TTextureEntry {
  SDL_Texture* texture = nullptr;
  SDL_Renderer* owner = nullptr;
  TBlendCache scaled;
  TOwnedSurface pixels;  // the texture's pixels, when the layer keeps them itself

  void Destroy();
  // Draws the texture as SDL_RenderCopy does; rectangles in pixels.
  int Copy(SDL_Renderer* renderer, const SDL_Rect* src, const SDL_Rect* dst);
};

class TTextureRegistry {
 public:
  TTextureId Register(SDL_Texture* texture, SDL_Renderer* owner, TOwnedSurface pixels = nullptr);
  // The entry an id names; null for an id that names nothing (freed, or its renderer gone).
  TTextureEntry* Find(TTextureId id);
  // Destroys the texture an id names and forgets the id.
  void Free(TTextureId id);
  // Forgets every texture of a renderer that is about to go; SDL frees them with it.
  void ForgetRenderer(SDL_Renderer* renderer);
  // Forgets every texture, SDL's video quitting; ids go on from the last handed out.
  void ForgetAll() { FTextures.clear(); }

 private:
  std::unordered_map<TTextureId, TTextureEntry> FTextures;
  TTextureId FLastId = 0;
};
// The registry of SDL's video, held with the window records (window_records.h).
TTextureRegistry& textures();

}  // namespace sdl::detail
