/*
 * Presents and queries the current renderer, which this code reaches through the shared `selected`
 * state that selecting a window fills. `selected.dirty` decides the path: where it exists, the
 * presented areas come from it; where it is null, a present counts as the whole target. With no
 * renderer, the queries return an empty or zero result instead of calling SDL.
 */
#include "sdl_additions.h"

#include <SDL.h>

#include "binding/drawing/render_selection.h"

namespace sdl {

using detail::selected;

void RenderPresentWhole() {
  // Must come before the present, since a software renderer sends only areas marked as drawn.
  detail::markDrawn(nullptr);
  SDL_RenderPresent();
}

void RenderShowAgain(const std::vector<TRect>& areas) {
  if (!selected.dirty) {
    RenderPresentWhole();
    return;
  }
  // An empty vector gives the range from null to null, which makes an empty list.
  const SDL_Rect* const pixels = areas.empty() ? nullptr : detail::asSdlRect(areas.data());
  selected.dirty->ShowAgain(selected.renderer, std::vector<SDL_Rect>(pixels, pixels + areas.size()));
}

std::vector<TRect> LastPresentedAreas() {
  if (!selected.renderer) return {};
  if (!selected.dirty) {
    const TSdlSize whole = RenderOutputSize();
    return {TRect{0, 0, whole.w, whole.h}};
  }
  std::vector<TRect> areas;
  for (const SDL_Rect& area : selected.dirty->LastPresented()) areas.push_back({area.x, area.y, area.w, area.h});
  return areas;
}

int FindRenderDriver(const std::string& name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    TSdlRendererInfo info;
    SDL_GetRenderDriverInfo(i, &info);
    // A driver without a name compares as the empty name.
    if (std::string(info.name ? info.name : "") == name) return i;
  }
  return -1;
}

std::string CurrentRendererName() {
  SDL_RendererInfo info{};
  if (!selected.renderer || ::SDL_GetRendererInfo(selected.renderer, &info) != 0 || !info.name) return "";
  return info.name;
}

TSdlSize RenderOutputSize() {
  TSdlSize size;
  if (selected.renderer) ::SDL_GetRendererOutputSize(selected.renderer, &size.w, &size.h);
  return size;
}

// The zeros SDL reports for a renderer without a limit pass through, and
// TPictureBudget::ForTextures reads them as no limit.
TSdlSize RenderMaxTextureSize() {
  SDL_RendererInfo info{};
  if (!selected.renderer || ::SDL_GetRendererInfo(selected.renderer, &info) != 0) return {};
  return {info.max_texture_width, info.max_texture_height};
}

std::vector<std::uint32_t> ReadPixels(const TRect& area) {
  SDL_Renderer* const renderer = detail::currentRenderer();
  if (!renderer || area.Right <= 0 || area.Bottom <= 0) return {};
  // `Right` and `Bottom` hold width and height here: an area of 10 by 4 takes 40 pixels, with rows
  // 40 bytes apart.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.Right) * static_cast<std::size_t>(area.Bottom));
  if (::SDL_RenderReadPixels(renderer, detail::asSdlRect(&area), SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             area.Right * static_cast<int>(sizeof(std::uint32_t))) != 0)
    return {};
  return pixels;
}

}  // namespace sdl
