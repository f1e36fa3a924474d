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
#include <optional>
#include <string>

#include "byte_source.h"

struct SDL_Surface;

namespace sdl {

inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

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

// Why the bytes, which start with the PNG signature, are not a whole PNG file: every chunk must
// lie inside them, the first is IHDR and the last IEND. None when they are whole; `layout` then
// holds what the header declares.
std::optional<std::string> CheckPngChunks(TByteSource& bytes, TPngLayout& layout);

// Lets a caller follow a long decode and stop it.
struct TDecodeControl {
  const std::atomic<bool>* cancel = nullptr;             // when set, the decoder stops at its next row
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;  // rows decoded so far
};

// Decodes a whole PNG file into a new surface; none with the reason in `error` on failure.
// Running out of memory is reported as "not enough memory for ...", everything freed.
SDL_Surface* DecodePng(TByteSource& bytes, std::string& error, const TDecodeControl& control = {});

}  // namespace sdl
