#include "sdl_13.h"

// The renderers of wrapped windows and the drawing calls. The current renderer is
// render_selection.h's, what is kept for each window window_records.h's, texture ids
// texture_registry.h's, a window's life window_lifecycle.cpp's; drawing units, the software
// renderer's blend cache and the areas it presents live in files of their own.
#include <SDL.h>

#include <cstring>

#include "binding/drawing/render_selection.h"
#include "seam_hook.h"
#include "binding/drawing/texture_registry.h"
#include "binding/drawing/window_drawing.h"
#include "binding/windows/window_records.h"
#include "binding/windows/window_lookup.h"

namespace sdl {
namespace {

using detail::currentRenderer;
using detail::inPixels;
using detail::markDrawn;
using detail::markLineDrawn;
using detail::selected;
using seam::Call;
using seam::ShouldFail;

SDL_Renderer* rendererOf(TSdlWindowId window) {
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  return sdlWindow ? ::SDL_GetRenderer(sdlWindow) : nullptr;
}

const SDL_Rect* asSdlRect(PSdlRect rect) { return detail::asSdlRect(rect); }

// Hosted code destroyed the window (SDL_DestroyWindow), which SDL does not do to its renderer: the
// window's record goes, the renderer's textures with it, and the renderer is no longer selected or
// drawn on. The renderer itself is kept undestroyed, one per such window: SDL_DestroyRenderer would
// read the window SDL freed, or clear the renderer of a window SDL has since made in the same
// memory.
void ForgetLostWindow(TSdlWindowId window) {
  detail::TWindowRecords& records = detail::records();
  const detail::TWindowRecord* const record = records.Find(window);
  if (!record || ::SDL_GetWindowFromID(window)) return;
  if (SDL_Renderer* const renderer = record->renderer) {
    records.Textures().ForgetRenderer(renderer);
    records.KeepLost(renderer);
  }
  records.Remove(window);
}

}  // namespace

int SDL_GetNumRenderDrivers() {
  if (const auto faked = seam::FakedDrivers()) return static_cast<int>(faked->size());
  return ::SDL_GetNumRenderDrivers();
}

int SDL_GetRenderDriverInfo(int index, TSdlRendererInfo* info) {
  if (!info) return ::SDL_SetError("Parameter 'info' is invalid");
  *info = TSdlRendererInfo{};
  if (const auto faked = seam::FakedDrivers()) {
    const auto& names = *faked;
    if (index < 0 || index >= static_cast<int>(names.size()))
      return ::SDL_SetError("index must be in the range of 0 - %d", static_cast<int>(names.size()) - 1);
    info->name = names[static_cast<std::size_t>(index)];
    return 0;
  }
  SDL_RendererInfo sdlInfo{};
  if (::SDL_GetRenderDriverInfo(index, &sdlInfo) != 0) return -1;
  info->name = sdlInfo.name;
  info->flags = sdlInfo.flags;
  info->num_texture_formats = sdlInfo.num_texture_formats;
  std::memcpy(info->texture_formats, sdlInfo.texture_formats, sizeof info->texture_formats);
  info->max_texture_width = sdlInfo.max_texture_width;
  info->max_texture_height = sdlInfo.max_texture_height;
  return 0;
}

int SDL_CreateRenderer(TSdlWindowId window, int index, std::uint32_t flags) {
  if (ShouldFail(Call::CreateRenderer)) return -1;
  SDL_Window* const sdlWindow = detail::WindowFromId(window);
  if (!sdlWindow) return ::SDL_SetError("Invalid window");
  if (::SDL_GetRenderer(sdlWindow)) return ::SDL_SetError("Renderer already associated with window");
  const Uint32 sdlFlags = (flags & SDL_RENDERER_ACCELERATED) ? ::SDL_RENDERER_ACCELERATED : 0;
  SDL_Renderer* const renderer = ::SDL_CreateRenderer(sdlWindow, index, sdlFlags);
  if (!renderer) return -1;
  detail::TWindowRecord& record = detail::records().Of(window);
  record.renderer = renderer;
  record.dirty.reset();
  if (IsSoftware(renderer)) record.dirty.emplace();
  // A new renderer is the current one, as if its window had been selected.
  detail::Select(renderer, window);
  return 0;
}

int SDL_SelectRenderer(TSdlWindowId window) {
  // Selecting the window that is already selected is the common case of every drawing call; the
  // window is looked up (a walk over SDL's few windows), as hosted code may have destroyed it.
  if (window != 0 && window == selected.window && selected.renderer && !seam::detail::anyArmed.load(std::memory_order_relaxed) &&
      ::SDL_GetWindowFromID(window)) [[likely]]
    return 0;
  if (ShouldFail(Call::SelectRenderer)) {
    detail::Select(nullptr, 0);
    return -1;
  }
  SDL_Renderer* const renderer = rendererOf(window);
  if (!renderer) ForgetLostWindow(window);
  detail::Select(renderer, window);
  if (!selected.renderer) {
    ::SDL_SetError(window == 0 ? "Invalid window" : "Invalid renderer");
    return -1;
  }
  return 0;
}

void SDL_DestroyRenderer(TSdlWindowId window) {
  SDL_Renderer* const renderer = rendererOf(window);
  if (!renderer) {
    ForgetLostWindow(window);
    return;
  }
  if (selected.renderer == renderer) detail::Select(nullptr, 0);
  detail::records().Textures().ForgetRenderer(renderer);
  if (detail::TWindowRecord* const record = detail::records().Find(window)) {
    record->renderer = nullptr;
    record->dirty.reset();
  }
  ::SDL_DestroyRenderer(renderer);
}

int SDL_SetRenderDrawColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (selected.plain) [[likely]]
    return ::SDL_SetRenderDrawColor(selected.renderer, r, g, b, a);
  if (ShouldFail(Call::SetRenderDrawColor)) return -1;
  SDL_Renderer* const renderer = currentRenderer();
  return renderer ? ::SDL_SetRenderDrawColor(renderer, r, g, b, a) : -1;
}

int SDL_RenderDrawRect(PSdlRect rect) {
  if (selected.plain) [[likely]] {
    markDrawn(asSdlRect(rect));
    return ::SDL_RenderFillRect(selected.renderer, asSdlRect(rect));
  }
  if (ShouldFail(Call::RenderDrawRect)) return -1;
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return -1;
  SDL_Rect converted;
  const SDL_Rect* const area = inPixels(rect, converted);
  markDrawn(area);
  return ::SDL_RenderFillRect(renderer, area);
}

int SDL_RenderDrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (selected.plain) [[likely]] {
    if (selected.dirty) markLineDrawn(x1, y1, x2, y2, detail::pixelUnits);  // pixels here
    return ::SDL_RenderDrawLine(selected.renderer, x1, y1, x2, y2);
  }
  if (ShouldFail(Call::RenderDrawLine)) return -1;
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return -1;
  const TRenderUnits& units = selected.Units();
  if (selected.dirty) markLineDrawn(x1, y1, x2, y2, units);
  if (selected.pixels) [[likely]]
    return ::SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
  return DrawLineInUnits(renderer, x1, y1, x2, y2, units);
}

int SDL_RenderCopy(const TSdlTexture& texture, PSdlRect src, PSdlRect dst) {
  if (ShouldFail(Call::RenderCopy)) return -1;
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return -1;
  detail::TTextureEntry* const entry = detail::textures().Find(texture.FId);
  if (!entry) return ::SDL_SetError("Invalid texture");
  SDL_Rect converted;
  const SDL_Rect* const area = inPixels(dst, converted);
  markDrawn(area);
  return entry->Copy(renderer, asSdlRect(src), area);
}

void SDL_RenderPresent() {
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return;
  if (TDirtyAreas* const dirty = selected.dirty) {
    dirty->Present(renderer);
  } else {
    ::SDL_RenderPresent(renderer);
  }
}

}  // namespace sdl
