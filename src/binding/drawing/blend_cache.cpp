/*
 * Draws a blended, scaled picture on the software renderer by scaling it once and blending the
 * result, for textures in Copy and for surfaces in CopySurface. Both ask Scales whether the detour
 * applies and Holds whether the stored copy still fits, and rebuild it if not. They share the
 * pixel buffer and the stored part and size, and try BlendOntoWindow before the slower drawing
 * call.
 */
#include "binding/drawing/blend_cache.h"

#include <utility>

#include "binding/drawing/surface_copy.h"
#include "binding/drawing/window_blend.h"
#include "binding/drawing/window_drawing.h"

namespace sdl {

void TBlendCache::Release() {
  if (FScaled) ::SDL_DestroyTexture(std::exchange(FScaled, nullptr));
  // The surface goes before FPixels because it draws on that memory without owning it.
  FScaledSurface.reset();
  FPixels = {};
}

bool TBlendCache::Scales(SDL_Renderer* renderer, SDL_BlendMode blend, const SDL_Rect& whole, const SDL_Rect* src,
                         const SDL_Rect* dst, SDL_Rect& from, int& width, int& height) {
  // The part and size are filled in whatever the answer, and a null `dst` means the renderer's
  // whole output.
  from = src ? *src : whole;
  if (dst) {
    width = dst->w;
    height = dst->h;
  } else {
    ::SDL_GetRendererOutputSize(renderer, &width, &height);
  }
  return blend == SDL_BLENDMODE_BLEND && width > 0 && height > 0 && (from.w != width || from.h != height) && IsSoftware(renderer);
}

bool TBlendCache::Holds(const SDL_Rect& from, int width, int height) const {
  return FWidth == width && FHeight == height && SDL_RectEquals(&FFrom, &from);
}

int TBlendCache::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_Rect whole{}, from{};
  int width = 0, height = 0;
  ::SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
  if (::SDL_GetTextureBlendMode(texture, &blend) != 0 || !Scales(renderer, blend, whole, src, dst, from, width, height))
    return ::SDL_RenderCopy(renderer, texture, src, dst);
  // Holds alone is not enough: Release leaves the old part and size in place, so the pointer tells
  // whether there is a copy.
  if (!FScaled || !Holds(from, width, height)) {
    Release();
    Uint32 format = 0;
    ::SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    FScaled = ::SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    FWidth = width;
    FHeight = height;
    FFrom = from;
    // The caller's target is restored once the copy is filled and read back; otherwise the blend
    // would land in the copy itself.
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
      if (::SDL_RenderReadPixels(renderer, nullptr, format, FPixels.data(), width * 4) != 0) FPixels = {};
    }
    ::SDL_SetRenderTarget(renderer, target);
    ::SDL_SetTextureBlendMode(FScaled, SDL_BLENDMODE_BLEND);
  }
  // The copy has no colour or alpha modulation of its own: SDL would blend its pixels as they are.
  if (!FPixels.empty() && BlendOntoWindow(renderer, FPixels.data(), width, height, dst)) return 0;
  return ::SDL_RenderCopy(renderer, FScaled, nullptr, dst);
}

bool TBlendCache::CopySurface(SDL_Renderer* renderer, SDL_Surface* picture, const SDL_Rect* src, const SDL_Rect* dst) {
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_Rect from{};
  int width = 0, height = 0;
  ::SDL_GetSurfaceBlendMode(picture, &blend);
  const SDL_Rect whole{0, 0, picture->w, picture->h};
  if (!Scales(renderer, blend, whole, src, dst, from, width, height)) return false;
  if (!FScaledSurface || !Holds(from, width, height)) {
    // Made as the texture's copy is: the part the texture has, scaled onto the whole copy without
    // blending, which is the blit the software renderer makes for a copy onto a target.
    Release();
    SDL_Rect inside{};
    // A part wholly outside the picture has nothing to draw, which counts as done. A part 20 wide
    // at x 90 of a picture 100 wide leaves 10 columns, stretched over the whole copy.
    if (!::SDL_IntersectRect(&from, &whole, &inside)) return true;
    // Sized before the surface is made over it, since a later resize could move the memory. A
    // 200x100 copy takes 20000 elements, 800 bytes a row.
    FPixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    FScaledSurface.reset(
        ::SDL_CreateRGBSurfaceWithFormatFrom(FPixels.data(), width, height, 32, width * 4, picture->format->format));
    if (!FScaledSurface) {
      FPixels = {};
      return false;
    }
    FWidth = width;
    FHeight = height;
    // The part as asked for is stored, not the clipped one, because Holds compares it with the
    // next request.
    FFrom = from;
    // Where the copy cannot be made, the picture is drawn as it is, and fails as SDL fails.
    if (ScaleOnto(picture, inside, FScaledSurface.get()) != 0) {
      Release();
      return false;
    }
  }
  // FPixels is filled for other formats too, so the format is tested here rather than whether the
  // buffer is empty. Those formats, and a blend that BlendOntoWindow declines, go through
  // DrawSurface.
  if (picture->format->format == SDL_PIXELFORMAT_ARGB8888 && BlendOntoWindow(renderer, FPixels.data(), width, height, dst))
    return true;
  DrawSurface(renderer, FScaledSurface.get(), nullptr, dst);
  return true;
}

}  // namespace sdl
