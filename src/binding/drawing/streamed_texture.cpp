/*
 * Looks textures up by id to refresh their pixels or copy them to the current renderer, passing
 * rectangles on without unit conversion.
 */
#include "binding/drawing/streamed_texture.h"

#include <SDL.h>

#include "binding/drawing/render_selection.h"
#include "binding/drawing/texture_registry.h"

namespace sdl {

static_assert(PIXELFORMAT_ARGB8888 == SDL_PIXELFORMAT_ARGB8888);

int SDL_UpdateTexture(const TSdlTexture& texture, PSdlRect area, const void* pixels, int pitch) {
  detail::TTextureEntry* const entry = detail::textures().Find(texture.FId);
  // An entry that keeps its picture as a surface has no SDL texture to update, so it is refused
  // too.
  if (!entry || !entry->texture) return ::SDL_SetError("Invalid texture");
  return ::SDL_UpdateTexture(entry->texture, detail::asSdlRect(area), pixels, pitch);
}

int RenderCopyInPixels(const TSdlTexture& texture, PSdlRect src, PSdlRect dst) {
  SDL_Renderer* const renderer = detail::currentRenderer();
  if (!renderer) return -1;
  detail::TTextureEntry* const entry = detail::textures().Find(texture.FId);
  if (!entry) return ::SDL_SetError("Invalid texture");
  // Recorded before the copy, so the area counts as drawn even if copying fails.
  detail::markDrawn(detail::asSdlRect(dst));
  return entry->Copy(renderer, detail::asSdlRect(src), detail::asSdlRect(dst));
}

}  // namespace sdl
