// Areas of a wrapped window's framebuffer put back on the window without waiting for the X server,
// on SDL's own X connection.
#include <bit>

#include "../foreign_window.h"
#include "x11_connection.h"

namespace sdl::window_system {

// SDL's present of a window framebuffer (X11_UpdateWindowFramebuffer) sends the areas and then
// waits for the X server (XSync): a round trip per present. Putting back what the screen lost needs
// no wait: the requests go on SDL's connection, in order with SDL's own later presents, and are
// flushed at once. The image describes SDL's framebuffer as SDL's X11 code made it: the window's
// visual, whose depth is the bits of the pixel format's masks (X11_GetPixelFormatFromVisualInfo),
// 32 bits per pixel in the machine's byte order.
bool PutBack(SDL_Window* window, const SDL_Rect* areas, int count) {
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return false;
  SDL_Surface* const surface = ::SDL_GetWindowSurface(window);
  if (!surface || !surface->pixels || surface->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat& format = *surface->format;
  XImage image{};
  image.width = surface->w;
  image.height = surface->h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(surface->pixels);
  image.byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = std::popcount(format.Rmask | format.Gmask | format.Bmask | format.Amask);
  image.bytes_per_line = surface->pitch;
  image.bits_per_pixel = 32;
  image.red_mask = format.Rmask;
  image.green_mask = format.Gmask;
  image.blue_mask = format.Bmask;
  if (!XInitImage(&image)) return false;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  XGCValues values{};
  values.graphics_exposures = False;
  const GC gc = XCreateGC(x.display, x.window, GCGraphicsExposures, &values);
  if (!gc) return false;
  for (int i = 0; i < count; ++i) {
    SDL_Rect area;
    if (!::SDL_IntersectRect(&areas[i], &whole, &area)) continue;
    XPutImage(x.display, x.window, gc, &image, area.x, area.y, area.x, area.y, static_cast<unsigned>(area.w),
              static_cast<unsigned>(area.h));
  }
  XFreeGC(x.display, gc);
  XFlush(x.display);
  return true;
}

}  // namespace sdl::window_system
