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

namespace sdl {

// The scaled copy of one texture; empty until the texture is drawn blended and scaled. Like the
// texture itself it belongs to the renderer, which frees it when it goes, so nothing releases it
// implicitly: Release destroys it while the renderer is still there.
class TBlendCache {
 public:
  // Copies `texture` as SDL_RenderCopy does, through the scaled copy where that is faster.
  int Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
  void Release();

 private:
  SDL_Texture* FScaled = nullptr;
  std::vector<std::uint32_t> FPixels;  // FScaled's pixels when it is ARGB8888, else none
  SDL_Rect FFrom{};
  int FWidth = 0, FHeight = 0;
};

}  // namespace sdl
