#pragma once
// PNG files: a check of the chunk layout that reads only chunk headers, and a decoder into 32-bit
// surfaces with libpng (every colour type and bit depth, transparency from tRNS included,
// interlaced or not, 16-bit channels rounded to 8): ARGB8888 for pictures with transparency,
// XRGB8888 (SDL's RGB888) for opaque ones, the formats of the window surfaces SDL draws on. Reads never go past the end of the bytes,
// libpng's complaints become the failure reason instead of lines on standard error, and no
// exception or allocation leaves the decoder when it fails.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "byte_source.h"
#include "picture_failure.h"

struct SDL_Surface;

namespace sdl {

inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The widest and tallest picture the decoder takes: libpng's own limit for a side, which the
// decoder sets in place of libpng's default of a million (too small for a wide strip). The budget
// refuses larger sides as too large before the decoder sees them.
inline constexpr std::uint32_t PngLargestSide = 0x1000000;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
using TOwnedSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// What the chunk check learns of a PNG file.
struct TPngLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bitDepth = 0;
  std::uint8_t colourType = 0;
  std::uint64_t imageDataBytes = 0;  // all IDAT chunks together

  // The fewest bytes the decompressed image data can have (0 for an invalid colour type or
  // depth, which the decoder reports itself).
  std::uint64_t LeastPixelBytes() const;
};

// The layout of the bytes, which start with the PNG signature, or why they are not a whole PNG
// file: every chunk must lie inside them, the first is IHDR and the last IEND, and there are no
// more chunks than a real file of this picture and size has. Stops when `cancel` is set.
TPictureResult<TPngLayout> CheckPngChunks(TByteSource& bytes, const std::atomic<bool>* cancel = nullptr);

// Lets a caller follow a long decode and stop it.
struct TDecodeControl {
  const std::atomic<bool>* cancel = nullptr;  // when set, the check and the decoder stop at their next read or row
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;  // rows decoded so far
};

// Decodes a whole PNG file, whose chunks were checked to have the layout `approved`, into a
// new surface. A header that differs from `approved` is refused as a changed file. Only the
// chunks the picture needs are read whole (IHDR, PLTE, tRNS, IDAT); every other chunk is skipped
// in small pieces. Running out of memory is reported as such, everything freed.
TPictureResult<TOwnedSurface> DecodePng(TByteSource& bytes, const TPngLayout& approved, const TDecodeControl& control = {});

}  // namespace sdl
