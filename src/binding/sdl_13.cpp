#include "sdl_13.h"

// Texture ids, the current renderer and the drawing calls. Drawing units, the software
// renderer's blend cache, the areas it presents and the X11 work on wrapped windows live in files
// of their own.
#include <SDL.h>

#include <cstring>
#include <unordered_map>

#include "blend_cache.h"
#include "dirty_areas.h"
#include "foreign_window.h"
#include "picture_texture.h"
#include "render_units.h"
#include "seam_hook.h"
#include "surface_copy.h"

namespace sdl {
namespace {

using seam::Call;
using seam::ShouldFail;

// A texture the layer handed out an id for. SDL frees both textures with their renderer; a
// picture kept as a surface (picture_texture.h) goes with the entry.
struct TextureEntry {
  SDL_Texture* texture = nullptr;
  SDL_Renderer* owner = nullptr;
  TBlendCache scaled;
  TOwnedSurface pixels;  // the texture's pixels, when the layer keeps them itself

  void Destroy() {
    scaled.Release();
    if (texture) ::SDL_DestroyTexture(texture);
  }

  int Copy(SDL_Renderer* renderer, const SDL_Rect* src, const SDL_Rect* dst) {
    if (pixels) {
      if (DrawsSurfaces(renderer)) {
        if (scaled.CopySurface(renderer, pixels.get(), src, dst)) return 0;
        return DrawSurface(renderer, pixels.get(), src, dst);
      }
      // The program draws on a render target, or scaled: SDL draws the picture from now on, from
      // a texture of its own.
      texture = ::SDL_CreateTextureFromSurface(renderer, pixels.get());
      if (!texture) return -1;
      scaled.Release();
      pixels.reset();
    }
    return scaled.Copy(renderer, texture, src, dst);
  }
};

using Units = TRenderUnits;

// What every drawing call reads: the current renderer, its window and its units. A plain global,
// ready before any code runs, so reading it costs no more than the loads themselves.
struct Selection {
  SDL_Renderer* renderer = nullptr;
  TSdlWindowId window = 0;  // the window whose renderer is current
  bool pixels = true;       // its units are pixels
  Units units;
  // What a software renderer has drawn since its last present; none on other renderers, which
  // present whole frames.
  TDirtyAreas* dirty = nullptr;
  // A renderer is current, its units are pixels and no call is armed to fail: every drawing
  // call goes straight to SDL.
  bool plain = false;
  void Refresh() { plain = renderer && pixels && !seam::detail::anyArmed; }
};
constinit Selection selected;

// The rest of the layer's state: the texture ids it hands out and the drawing units of each window.
struct Layer {
  std::unordered_map<TSdlTextureID, TextureEntry> textures;
  TSdlTextureID lastId = 0;
  std::unordered_map<TSdlWindowId, Units> units;
  std::unordered_map<SDL_Renderer*, TDirtyAreas> dirty;

  void Select(SDL_Renderer* renderer, TSdlWindowId window) {
    selected.renderer = renderer;
    selected.window = renderer ? window : 0;
    const auto found = units.find(selected.window);
    selected.units = found == units.end() ? Units{} : found->second;
    const auto areas = dirty.find(renderer);
    selected.dirty = areas == dirty.end() ? nullptr : &areas->second;
    selected.pixels = selected.units.Pixels();
    selected.Refresh();
  }

  TSdlTextureID Register(SDL_Texture* texture, SDL_Renderer* owner, TOwnedSurface pixels = nullptr) {
    do {
      ++lastId;
    } while (lastId == 0 || textures.contains(lastId));
    textures.emplace(lastId, TextureEntry{texture, owner, {}, std::move(pixels)});
    return lastId;
  }

  // Forgets every texture of a renderer that is about to go; SDL frees them with it.
  void ForgetRenderer(SDL_Renderer* renderer) {
    std::erase_if(textures, [renderer](const auto& entry) { return entry.second.owner == renderer; });
    if (selected.renderer == renderer) Select(nullptr, 0);
    dirty.erase(renderer);
  }
};

Layer& layer() {
  static Layer state;
  return state;
}

SDL_Renderer* rendererOf(TSdlWindowId window) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  return sdlWindow ? ::SDL_GetRenderer(sdlWindow) : nullptr;
}

SDL_Renderer* currentRenderer() {
  SDL_Renderer* const renderer = selected.renderer;
  if (!renderer) [[unlikely]] ::SDL_SetError("No renderer is selected");
  return renderer;
}

TSdlTextureID createTextureFromSurface(std::uint32_t format, SDL_Surface* surface) {
  if (ShouldFail(Call::CreateTextureFromSurface)) return 0;
  if (!surface) {
    ::SDL_SetError("Parameter 'surface' is invalid");
    return 0;
  }
  SDL_Renderer* const renderer = currentRenderer();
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
  return texture ? layer().Register(texture, renderer) : 0;
}

TSdlTextureID takeSurface(TOwnedSurface surface) {
  if (ShouldFail(Call::CreateTextureFromSurface)) return 0;
  if (!surface) {
    ::SDL_SetError("Parameter 'surface' is invalid");
    return 0;
  }
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return 0;
  TTakenPicture taken;
  if (!TakePicture(renderer, std::move(surface), taken)) return 0;
  return layer().Register(taken.texture, renderer, std::move(taken.pixels));
}

TSdlTextureID createTexture(std::uint32_t format, std::int32_t access, std::int32_t w, std::int32_t h) {
  if (ShouldFail(Call::CreateTexture)) return 0;
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return 0;
  if (format == 0) {
    // Format 0 lets the renderer choose: its first, preferred texture format.
    SDL_RendererInfo info{};
    format = (::SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0)
                 ? info.texture_formats[0]
                 : SDL_PIXELFORMAT_ARGB8888;
  }
  SDL_Texture* const texture = ::SDL_CreateTexture(renderer, format, access, w, h);
  return texture ? layer().Register(texture, renderer) : 0;
}

// The window an event names; 0 for events of no window.
TSdlWindowId WindowOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
  }
}

const SDL_Rect* asSdlRect(PSdlRect rect) {
  static_assert(sizeof(TRect) == sizeof(SDL_Rect));
  return reinterpret_cast<const SDL_Rect*>(rect);
}

// Notes an area in pixels the current renderer draws on; none: the whole target.
void markDrawn(const SDL_Rect* area) {
  if (TDirtyAreas* const dirty = selected.dirty) {
    if (area) {
      dirty->Add(*area);
    } else {
      dirty->AddWhole();
    }
  }
}

// Notes the area of a line, given in units, on a renderer that records what it draws. Out of
// line, so that the drawing call itself stays small enough to be inlined into its callers; after
// drawing on the whole target there is nothing left to record until the present.
[[gnu::noinline]] void markLineDrawn(int x1, int y1, int x2, int y2, const Units& units) {
  if (selected.dirty->Whole()) return;
  selected.dirty->Add(LineInPixels(x1, y1, x2, y2, units));
}

// `rect` for SDL: unchanged in pixel units, else converted into `converted`.
const SDL_Rect* inPixels(PSdlRect rect, SDL_Rect& converted) {
  if (!rect || selected.pixels) return asSdlRect(rect);
  converted = ToPixels(*rect, selected.units);
  return &converted;
}

}  // namespace

void seam::detail::OnArmedChanged() { selected.Refresh(); }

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
  auto& textures = layer().textures;
  if (const auto found = textures.find(FId); found != textures.end()) {
    found->second.Destroy();
    textures.erase(found);
  }
  FId = 0;
}

TSdlWindowId SDL_CreateWindowFrom(std::uintptr_t nativeWindow, bool openGL) {
  if (ShouldFail(Call::CreateWindowFrom)) return 0;
  // Read by SDL while it wraps the window: an OpenGL-capable window loads the GL library.
  ::SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, openGL ? "1" : "0");
  SDL_Window* const window = ::SDL_CreateWindowFrom(reinterpret_cast<const void*>(nativeWindow));
  if (!window) return 0;
  window_system::StopRawInputEvents(window);
  window_system::PrepareInput();
  return ::SDL_GetWindowID(window);
}

void SDL_ShowWindow(TSdlWindowId window) {
  SDL_Window* const sdlWindow = ::SDL_GetWindowFromID(window);
  if (!sdlWindow) return;
  window_system::ShowKeepingVisibility(sdlWindow);
}

TSdlWindowFlags SDL_GetWindowFlags(TSdlWindowId window) {
  SDL_Window* const sdlWindow = ::SDL_GetWindowFromID(window);
  return sdlWindow ? ::SDL_GetWindowFlags(sdlWindow) : 0;
}

void SDL_DestroyWindow(TSdlWindowId window) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (!sdlWindow) return;
  SDL_DestroyRenderer(window);
  layer().units.erase(window);
  window_system::Forget(sdlWindow);
  ::SDL_DestroyWindow(sdlWindow);
  // Nothing the program polls afterwards names a window that is gone.
  ::SDL_FilterEvents([](void* gone, SDL_Event* event) { return WindowOf(*event) == *static_cast<TSdlWindowId*>(gone) ? 0 : 1; }, &window);
}

TSdlSize SDL_SyncWindowSize(TSdlWindowId window) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (!sdlWindow) return {};
  if (window_system::SyncSize(sdlWindow)) {
    // OpenGL takes a window's new size for its buffers at the next swap: the renderer presents
    // what it holds once, so that its next drawing lands on buffers of the new size.
    SDL_Renderer* const renderer = ::SDL_GetRenderer(sdlWindow);
    if (renderer && (::SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL)) ::SDL_RenderPresent(renderer);
    // A software renderer draws on a new surface, of which nothing has been shown yet.
    if (const auto areas = layer().dirty.find(renderer); areas != layer().dirty.end()) areas->second.AddWhole();
  }
  TSdlSize size;
  ::SDL_GetWindowSize(sdlWindow, &size.w, &size.h);
  return size;
}

void SDL_SetRenderUnits(TSdlWindowId window, double sx, double sy) {
  const Units units{sx > 0 ? sx : 1, sy > 0 ? sy : 1};
  Layer& state = layer();
  if (units.Pixels()) {
    state.units.erase(window);
  } else {
    state.units[window] = units;
  }
  if (window != 0 && window == selected.window) {
    selected.units = units;
    selected.pixels = units.Pixels();
    selected.Refresh();
  }
}

int SDL_GetNumRenderDrivers() {
  if (const auto* faked = seam::FakedDrivers(); faked && *faked) return static_cast<int>((*faked)->size());
  return ::SDL_GetNumRenderDrivers();
}

int SDL_GetRenderDriverInfo(int index, TSdlRendererInfo* info) {
  if (!info) return ::SDL_SetError("Parameter 'info' is invalid");
  *info = TSdlRendererInfo{};
  if (const auto* faked = seam::FakedDrivers(); faked && *faked) {
    const auto& names = **faked;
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
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  if (!sdlWindow) return ::SDL_SetError("Invalid window");
  if (::SDL_GetRenderer(sdlWindow)) return ::SDL_SetError("Renderer already associated with window");
  const Uint32 sdlFlags = (flags & SDL_RENDERER_ACCELERATED) ? ::SDL_RENDERER_ACCELERATED : 0;
  SDL_Renderer* const renderer = ::SDL_CreateRenderer(sdlWindow, index, sdlFlags);
  if (!renderer) return -1;
  SDL_RendererInfo info{};
  if (::SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & ::SDL_RENDERER_SOFTWARE)) layer().dirty[renderer];
  // A new renderer is the current one, as if its window had been selected.
  layer().Select(renderer, window);
  return 0;
}

int SDL_SelectRenderer(TSdlWindowId window) {
  // Selecting the window that is already selected is the common case of every drawing call.
  if (window != 0 && window == selected.window && selected.renderer && !seam::detail::anyArmed) [[likely]]
    return 0;
  Layer& state = layer();
  if (ShouldFail(Call::SelectRenderer)) {
    state.Select(nullptr, 0);
    return -1;
  }
  state.Select(rendererOf(window), window);
  if (!selected.renderer) {
    ::SDL_SetError(window == 0 ? "Invalid window" : "Invalid renderer");
    return -1;
  }
  return 0;
}

void SDL_DestroyRenderer(TSdlWindowId window) {
  SDL_Renderer* const renderer = rendererOf(window);
  if (!renderer) return;
  layer().ForgetRenderer(renderer);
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
    if (selected.dirty) markLineDrawn(x1, y1, x2, y2, selected.units);  // pixels here
    return ::SDL_RenderDrawLine(selected.renderer, x1, y1, x2, y2);
  }
  if (ShouldFail(Call::RenderDrawLine)) return -1;
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return -1;
  if (selected.dirty) markLineDrawn(x1, y1, x2, y2, selected.units);
  if (selected.pixels) [[likely]]
    return ::SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
  return DrawLineInUnits(renderer, x1, y1, x2, y2, selected.units);
}

int SDL_RenderCopy(const TSdlTexture& texture, PSdlRect src, PSdlRect dst) {
  if (ShouldFail(Call::RenderCopy)) return -1;
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer) return -1;
  auto& textures = layer().textures;
  const auto found = textures.find(texture.FId);
  if (found == textures.end()) return ::SDL_SetError("Invalid texture");
  SDL_Rect converted;
  const SDL_Rect* const area = inPixels(dst, converted);
  markDrawn(area);
  return found->second.Copy(renderer, asSdlRect(src), area);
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

void RenderPresentWhole() {
  markDrawn(nullptr);
  SDL_RenderPresent();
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

TSdlSize RenderMaxTextureSize() {
  SDL_RendererInfo info{};
  if (!selected.renderer || ::SDL_GetRendererInfo(selected.renderer, &info) != 0) return {};
  return {info.max_texture_width, info.max_texture_height};
}

std::vector<std::uint32_t> ReadPixels(const TRect& area) {
  SDL_Renderer* const renderer = currentRenderer();
  if (!renderer || area.Right <= 0 || area.Bottom <= 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.Right) * static_cast<std::size_t>(area.Bottom));
  if (::SDL_RenderReadPixels(renderer, asSdlRect(&area), SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             area.Right * static_cast<int>(sizeof(std::uint32_t))) != 0)
    return {};
  return pixels;
}

}  // namespace sdl
