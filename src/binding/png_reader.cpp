#include "png_reader.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace sdl {
namespace {

constexpr std::uint32_t LargestChunk = 0x7fffffff;  // chunk lengths are at most 2^31 - 1
// Ancillary chunks (text, colour profiles) may hold at most this much, decompressed too.
constexpr png_alloc_size_t LargestAncillaryChunk = 8u << 20;

std::uint32_t bigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::string chunkName(const std::uint8_t* p) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += (p[i] >= 0x20 && p[i] < 0x7f) ? static_cast<char>(p[i]) : '?';
  return name;
}

// The decoder's state as libpng's callbacks see it. Plain data only: libpng's error handling
// jumps out of the frames in between.
struct Decoding {
  TByteSource* bytes = nullptr;
  std::uint64_t at = 0;
  png_uint_32 width = 0, height = 0;
  char error[256] = {};
};

void readBytes(png_structp png, png_bytep into, png_size_t count) {
  auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
  bool read = false;
  try {
    read = decoding->bytes->Read(decoding->at, {into, count});
  } catch (...) {
    png_error(png, "Out of memory");
  }
  if (!read) png_error(png, "the file ends early");
  decoding->at += count;
}

void onError(png_structp png, png_const_charp message) {
  auto* decoding = static_cast<Decoding*>(png_get_error_ptr(png));
  std::snprintf(decoding->error, sizeof decoding->error, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // warnings are not failures, and not ours to print

bool isOutOfMemory(const char* message) {
  return std::strstr(message, "Out of memory") || std::strstr(message, "out of memory") ||
         std::strstr(message, "Out of Memory") || std::strstr(message, "Insufficient memory");
}

// Decodes into `surface`, row by row. No C++ object with a destructor lives in this frame or
// is created below it before libpng may jump out.
bool decode(png_structp png, png_infop info, SDL_Surface*& surface, const TDecodeControl& control) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  // Pixels come out in the byte order of the window surfaces SDL draws on (blue, green, red,
  // then alpha or padding), and with an alpha channel only when the picture has transparency:
  // a texture of an opaque picture is then copied without blending or conversion.
  const bool transparent = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                           png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (transparent) {
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
  decoding->width = width;
  decoding->height = height;
  surface = ::SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                             transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
  if (!surface) png_error(png, "Out of memory for the picture");
  const std::uint64_t total = std::uint64_t{height} * static_cast<unsigned>(passes);
  std::uint64_t done = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      if (control.cancel && control.cancel->load(std::memory_order_relaxed)) png_error(png, "cancelled");
      png_read_row(png, static_cast<png_bytep>(surface->pixels) + std::size_t{y} * static_cast<std::size_t>(surface->pitch),
                   nullptr);
      if (control.progress && (++done % 256 == 0 || done == total)) control.progress(done, total);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::uint64_t TPngLayout::LeastPixelBytes() const {
  int channels = 0;
  switch (colourType) {
    case 0: case 3: channels = 1; break;  // gray, palette
    case 2: channels = 3; break;          // RGB
    case 4: channels = 2; break;          // gray + alpha
    case 6: channels = 4; break;          // RGBA
    default: return 0;
  }
  if (bitDepth == 0 || bitDepth > 16) return 0;
  const std::uint64_t rowBits = std::uint64_t{width} * static_cast<unsigned>(channels) * bitDepth;
  return std::uint64_t{height} * ((rowBits + 7) / 8);
}

std::optional<std::string> CheckPngChunks(TByteSource& bytes, TPngLayout& layout) {
  layout = {};
  std::uint64_t at = sizeof PngSignature;
  const std::uint64_t size = bytes.Size();
  bool first = true;
  while (true) {
    const std::uint64_t left = size > at ? size - at : 0;
    if (left == 0) return "PNG file ends before its IEND chunk";
    if (left < 12) return "PNG file ends inside a chunk header";
    std::uint8_t header[8];
    if (!bytes.Read(at, header)) return "PNG file cannot be read";
    const std::uint32_t length = bigEndian(header);
    const std::string name = chunkName(header + 4);
    const std::uint64_t afterHeader = left - 8;  // data and checksum must fit here
    if (length > LargestChunk || std::uint64_t{length} + 4 > afterHeader)
      return "PNG chunk " + name + " declares " + std::to_string(length) + " bytes but only " +
             std::to_string(afterHeader) + " remain in the file";
    if (first) {
      if (name != "IHDR" || length != 13) return "PNG file does not start with its IHDR chunk";
      std::uint8_t ihdr[13];
      if (!bytes.Read(at + 8, ihdr)) return "PNG file cannot be read";
      layout.width = bigEndian(ihdr);
      layout.height = bigEndian(ihdr + 4);
      layout.bitDepth = ihdr[8];
      layout.colourType = ihdr[9];
      first = false;
    }
    if (name == "IDAT") layout.imageDataBytes += length;
    at += 12 + std::uint64_t{length};
    if (name == "IEND") return std::nullopt;
  }
}

SDL_Surface* DecodePng(TByteSource& bytes, std::string& error, const TDecodeControl& control) {
  Decoding decoding;
  decoding.bytes = &bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "not enough memory for the PNG decoder";
    return nullptr;
  }
  png_set_read_fn(png, &decoding, readBytes);
  // Pictures of up to 2^24 pixels a side (the caller's budget is checked before); libpng's
  // default limit of a million is too small for a wide strip.
  png_set_user_limits(png, 0x1000000, 0x1000000);
  png_set_chunk_malloc_max(png, LargestAncillaryChunk);

  SDL_Surface* surface = nullptr;
  const bool ok = decode(png, info, surface, control);
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) return surface;
  ::SDL_FreeSurface(surface);
  try {
    if (std::strcmp(decoding.error, "cancelled") == 0) {
      error = "the load was cancelled";
    } else if (std::strstr(decoding.error, "for the picture")) {
      error = "not enough memory for the picture of " + std::to_string(decoding.width) + " x " +
              std::to_string(decoding.height) + " pixels";
    } else if (isOutOfMemory(decoding.error)) {
      error = "not enough memory for decoding the PNG file";
    } else {
      error = std::string("PNG file is damaged: ") + decoding.error;
    }
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

}  // namespace sdl
