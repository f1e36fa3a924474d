#include "png_reader.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace sdl {
namespace {

struct Source {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  std::string error;
};

void readBytes(png_structp png, png_bytep into, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->at) png_error(png, "the file ends early");
  std::memcpy(into, source->bytes.data() + source->at, count);
  source->at += count;
}

void onError(png_structp png, png_const_charp message) {
  auto* source = static_cast<Source*>(png_get_error_ptr(png));
  source->error = message ? message : "unknown error";
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // warnings are not failures, and not ours to print

// Decodes into `surface`; kept apart from DecodePng so that no C++ object with a destructor
// lives in the frame that libpng's error handling jumps out of.
bool decode(png_structp png, png_infop info, SDL_Surface*& surface, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  surface = ::SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                             SDL_PIXELFORMAT_RGBA32);
  if (!surface) png_error(png, "not enough memory for the picture");
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

SDL_Surface* DecodePng(std::span<const std::uint8_t> bytes) {
  Source source{bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    ::SDL_SetError("PNG reader could not start");
    return nullptr;
  }
  png_set_read_fn(png, &source, readBytes);
  // Pictures of up to 2^24 pixels a side; libpng's default limit of a million is too small for
  // a wide strip yet keeps absurd headers from asking for whole gigabytes per row.
  png_set_user_limits(png, 0x1000000, 0x1000000);

  SDL_Surface* surface = nullptr;
  std::vector<png_bytep> rows;
  const bool ok = decode(png, info, surface, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    ::SDL_FreeSurface(surface);
    ::SDL_SetError("PNG file is damaged: %s", source.error.c_str());
    return nullptr;
  }
  return surface;
}

}  // namespace sdl
