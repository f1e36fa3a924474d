#pragma once
// The software renderer blends a texture it scales pixel by pixel through a generic routine,
// about twice as slow as scaling without blending and then blending unscaled, which it does with
// vector instructions. So a blended texture drawn scaled there is scaled once into a copy of the
// size it is drawn at (kept while that part and size are drawn again; textures do not change),
// and the copy is blended. Both ways scale by taking the nearest pixel, so the same pixels are
// blended; only the blend's rounding differs (by at most 3 of 255 per channel). The copy of an
// ARGB8888 texture is also kept as pixels, which window_blend.h blends onto the window itself,
// faster than SDL and to the same bit.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "binding/owned_surface.h"

namespace sdl {

// The scaled copy of one texture; empty until the texture is drawn blended and scaled. Like the
// texture itself it belongs to the renderer, which frees it when it goes, so nothing releases it
// implicitly: Release destroys it while the renderer is still there.
class TBlendCache {
 public:
  // Copies `texture` as SDL_RenderCopy does, through the scaled copy where that is faster.
  int Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
  // The same for a picture the layer keeps as a surface (surface_copy.h), where that renderer
  // draws surfaces: false, with nothing drawn, where no scaled copy is used (not blended, or not
  // scaled), so that the picture lands exactly as a texture of it would.
  bool CopySurface(SDL_Renderer* renderer, SDL_Surface* picture, const SDL_Rect* src, const SDL_Rect* dst);
  void Release();

 private:
  // Whether a copy of `whole` at `src` to `dst` goes through a scaled copy, and of which part and
  // size.
  static bool Scales(SDL_Renderer* renderer, SDL_BlendMode blend, const SDL_Rect& whole, const SDL_Rect* src,
                     const SDL_Rect* dst, SDL_Rect& from, int& width, int& height);
  bool Holds(const SDL_Rect& from, int width, int height) const;

  SDL_Texture* FScaled = nullptr;
  TOwnedSurface FScaledSurface;        // for a picture kept as a surface: the scaled copy, over FPixels
  std::vector<std::uint32_t> FPixels;  // FScaled's or FScaledSurface's pixels when ARGB8888, else none
  SDL_Rect FFrom{};
  int FWidth = 0, FHeight = 0;
};

}  // namespace sdl
