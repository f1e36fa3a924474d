#pragma once
// The window, renderer and texture interface of the older SDL generation, on top of SDL 2:
// windows are named by id, each window owns at most one renderer, selecting a window makes its
// renderer the current one, and textures are named by ids kept by this layer. The layer's own
// calls, which that generation did not have, are in sdl_additions.h.
#include <cstdint>
#include <stdexcept>

#include "owned_surface.h"
#include "rect.h"

struct SDL_Surface;

namespace sdl {

using TSdlWindowId = std::uint32_t;   // 0: no window
using TSdlTextureID = std::uint32_t;  // 0: no texture
using TSdlColor32 = std::uint32_t;
using TSdlWindowFlags = std::uint32_t;
using TSdlSurfaceFlags = std::uint32_t;

struct TSDL_Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t unused = 0;
};

using PSdlRect = const TRect*;
using PSdlSurface = SDL_Surface*;

// Renderer flags of the older generation. Triple-buffered flip presentation has no SDL 2
// counterpart and is dropped; hardware acceleration maps to SDL_RENDERER_ACCELERATED.
inline constexpr std::uint32_t SDL_RENDERER_PRESENTFLIP3 = 0x08;
inline constexpr std::uint32_t SDL_RENDERER_ACCELERATED = 0x40;

// The window flag SDL reports for a window that OpenGL can render on.
inline constexpr TSdlWindowFlags SDL_WINDOW_OPENGL_FLAG = 0x02;

inline constexpr std::int32_t TEXTUREACCESS_STATIC = 0;
inline constexpr std::int32_t TEXTUREACCESS_STREAMING = 1;

// Raised for SDL failures; the message is SDL's error text or a fixed text.
class EBadHandle : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A texture handle: a plain value, copied freely; copies name the same SDL texture.
// Release is explicit (Free); nothing releases a texture implicitly.
class TSdlTexture {
 public:
  TSdlTexture() = default;

  // A blank texture on the current renderer; holds 0 when SDL refuses. Never raises.
  static TSdlTexture Create(std::uint32_t format, std::int32_t access, std::int32_t w, std::int32_t h);
  // A texture holding the surface's pixels, on the current renderer. Raises EBadHandle with
  // SDL's error text when SDL refuses. Format 0 lets the renderer choose.
  static TSdlTexture Create(std::uint32_t format, PSdlSurface surface);
  // A texture of the surface, on the current renderer, taking the surface over so that its pixels
  // are held once: the software renderer keeps a picture as the loader makes it (LoadPicture)
  // as the texture's own pixels, with no copy; other renderers upload it in bands, giving each
  // band's memory back as soon as it is uploaded, and free it. Raises EBadHandle with SDL's
  // error text when SDL refuses (the surface is freed then too).
  static TSdlTexture Create(TOwnedSurface surface);

  // Destroys the SDL texture once and sets the handle to 0; does nothing on 0.
  void Free();

  bool IsEmpty() const { return FId == 0; }
  friend bool operator==(const TSdlTexture&, const TSdlTexture&) = default;

 private:
  explicit TSdlTexture(TSdlTextureID id) : FId(id) {}
  TSdlTextureID FId = 0;
  friend int SDL_RenderCopy(const TSdlTexture& texture, PSdlRect src, PSdlRect dst);
  friend int SDL_UpdateTexture(const TSdlTexture& texture, PSdlRect area, const void* pixels, int pitch);
  friend int RenderCopyInPixels(const TSdlTexture& texture, PSdlRect src, PSdlRect dst);
};

// What SDL tells about a render driver. The first field is the driver's name.
struct TSdlRendererInfo {
  const char* name = nullptr;
  std::uint32_t flags = 0;
  std::uint32_t num_texture_formats = 0;
  std::uint32_t texture_formats[16] = {};
  std::int32_t max_texture_width = 0;
  std::int32_t max_texture_height = 0;
};

struct TSdlSize {
  std::int32_t w = 0;
  std::int32_t h = 0;
};

// Wraps a native window; `openGL` makes it ready for the "opengl" driver (which costs loading
// the GL library), otherwise only the software renderer can draw on it.
TSdlWindowId SDL_CreateWindowFrom(std::uintptr_t nativeWindow, bool openGL = false);
void SDL_ShowWindow(TSdlWindowId window);
TSdlWindowFlags SDL_GetWindowFlags(TSdlWindowId window);
void SDL_DestroyWindow(TSdlWindowId window);

int SDL_GetNumRenderDrivers();
int SDL_GetRenderDriverInfo(int index, TSdlRendererInfo* info);
// 0 on success, non-zero on failure.
int SDL_CreateRenderer(TSdlWindowId window, int index, std::uint32_t flags);
// Makes the window's renderer current: 0, or -1 when the window has no renderer (no renderer
// is current afterwards, so nothing can draw on another window's renderer by accident).
int SDL_SelectRenderer(TSdlWindowId window);
// Destroys the window's renderer; the ids of its textures stop naming anything.
void SDL_DestroyRenderer(TSdlWindowId window);

int SDL_SetRenderDrawColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
// Fills the rectangle (x, y, w, h) with the draw colour; with none, the whole target.
int SDL_RenderDrawRect(PSdlRect rect);
int SDL_RenderDrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Copies the texture; rectangles are (x, y, w, h); none: whole texture, whole target.
int SDL_RenderCopy(const TSdlTexture& texture, PSdlRect src, PSdlRect dst);
// Shows what has been drawn since the last present. The software renderer sends only the areas
// drawn on to the window (everything after drawing on the whole target or a new size); other
// renderers show the whole frame.
void SDL_RenderPresent();

}  // namespace sdl
