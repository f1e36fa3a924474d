/*
 * Draws a texture through a prescaled copy when the renderer is software and the texture is both
 * blended and scaled. The first such draw builds the copy and tries to read back its pixels; later
 * draws of the same part at the same size only blend it. Other draws, and those whose copy cannot
 * be made, go straight to SDL_RenderCopy.
 */
#include "blend_cache.h"

#include <utility>

#include "window_blend.h"

namespace sdl {
namespace {

bool isSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return ::SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

void TBlendCache::Release() {
  if (FScaled) ::SDL_DestroyTexture(std::exchange(FScaled, nullptr));
  FPixels = {};
}

int TBlendCache::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  int width = 0, height = 0;
  SDL_Rect whole{};
  ::SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
  const SDL_Rect from = src ? *src : whole;
  if (dst) {
    width = dst->w;
    height = dst->h;
  } else {
    ::SDL_GetRendererOutputSize(renderer, &width, &height);
  }
  // A 100x50 part drawn at 100x50 needs no scaling and goes straight to SDL; drawn at 200x100 it
  // goes on to the copy.
  if (::SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND || width <= 0 || height <= 0 ||
      (from.w == width && from.h == height) || !isSoftware(renderer))
    return ::SDL_RenderCopy(renderer, texture, src, dst);
  if (!FScaled || FWidth != width || FHeight != height || !SDL_RectEquals(&FFrom, &from)) {
    Release();
    Uint32 format = 0;
    ::SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    FScaled = ::SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    FWidth = width;
    FHeight = height;
    FFrom = from;
    // Scaling into the copy redirects the renderer, so the caller's target is kept and put back
    // before the blend. Blending is off meanwhile so that the copy takes the source's alpha
    // unmixed.
    SDL_Texture* const target = ::SDL_GetRenderTarget(renderer);
    if (!FScaled || ::SDL_SetRenderTarget(renderer, FScaled) != 0) {
      Release();
      return ::SDL_RenderCopy(renderer, texture, src, dst);
    }
    ::SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    ::SDL_RenderCopy(renderer, texture, &from, nullptr);
    ::SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (format == SDL_PIXELFORMAT_ARGB8888) {
      FPixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      // Reads the current target, so it must run while FScaled is still set. On failure FPixels is
      // left empty, which sends the blend below to SDL.
      if (::SDL_RenderReadPixels(renderer, nullptr, format, FPixels.data(), width * 4) != 0) FPixels = {};
    }
    ::SDL_SetRenderTarget(renderer, target);
    ::SDL_SetTextureBlendMode(FScaled, SDL_BLENDMODE_BLEND);
  }
  // The copy has no colour or alpha modulation of its own: SDL would blend its pixels as they are.
  if (!FPixels.empty() && BlendOntoWindow(renderer, FPixels.data(), width, height, dst)) return 0;
  return ::SDL_RenderCopy(renderer, FScaled, nullptr, dst);
}

}  // namespace sdl
