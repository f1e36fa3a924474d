#include "png_reader.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace sdl {
namespace {

constexpr std::uint32_t LargestChunk = 0x7fffffff;  // chunk lengths are at most 2^31 - 1
// What libpng would allocate for one chunk it keeps; it keeps none but tRNS and PLTE, so this
// only guards against a library that reads more than it is asked to.
constexpr png_alloc_size_t LargestAncillaryChunk = 8u << 20;

// The work a file may ask for, in chunks. Each chunk costs the decoder about what a row of
// pixels does, however little it holds, so a file may have 4096 chunks, two for each row of its
// picture and one for each 4 KiB of the file. Real files never come near: writers put 8 KiB or
// more in each IDAT chunk but the last, or one per row when they flush each row (interlaced
// passes have fewer than two rows per picture row), and a few dozen other chunks. An empty
// IDAT chunk carries nothing at all; writers make at most one.
constexpr std::uint64_t FreeChunks = 4096;
constexpr std::uint64_t ChunksPerRow = 2;
constexpr std::uint64_t FileBytesPerChunk = 4096;
constexpr std::uint64_t MostEmptyDataChunks = 1024;

std::uint32_t bigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::string chunkName(const std::uint8_t* p) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += (p[i] >= 0x20 && p[i] < 0x7f) ? static_cast<char>(p[i]) : '?';
  return name;
}

bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

TPictureFailure because(TPictureReason reason) { return {.reason = reason}; }

// The decoder's state as libpng's callbacks see it. Plain data only: libpng's error handling
// jumps out of the frames in between. Every failure sets `reason` before the jump; libpng's own
// words are kept for a damaged file.
struct Decoding {
  TByteSource* bytes = nullptr;
  std::uint64_t at = 0;
  std::uint64_t chunkEnd = sizeof PngSignature;  // where the chunk being read ends, and the next starts
  const std::atomic<bool>* cancel = nullptr;
  TPngLayout approved;
  png_uint_32 width = 0, height = 0;
  TPictureReason reason = TPictureReason::Damaged;
  char message[256] = {};
};

Decoding& decodingOf(png_structp png) { return *static_cast<Decoding*>(png_get_error_ptr(png)); }

[[noreturn]] void fail(png_structp png, TPictureReason reason) {
  decodingOf(png).reason = reason;
  png_longjmp(png, 1);
}

// libpng is shown the file without the chunks it would skip: every ancillary chunk but tRNS
// (text, sPLT, eXIf, iCCP, unknown ones). It would discard them anyway; passing them over here
// costs nothing, where libpng would read them through, a kilobyte and a checksum at a time.
bool skipped(const std::uint8_t* type) { return (type[0] & 0x20) != 0 && std::memcmp(type, "tRNS", 4) != 0; }

// Reads the next `count` bytes of what libpng is shown; false when the file ends early.
bool readShown(Decoding& decoding, std::uint8_t* into, std::size_t count) {
  while (count > 0) {
    if (decoding.at == decoding.chunkEnd) {
      std::uint8_t header[8];
      if (!decoding.bytes->Read(decoding.at, header)) return false;
      const std::uint64_t next = decoding.at + 12 + bigEndian(header);
      if (skipped(header + 4)) {
        // A run of skipped chunks is bounded by the chunk walk's cap, but may still be long.
        if (cancelled(decoding.cancel)) return false;
        decoding.at = decoding.chunkEnd = next;
        continue;
      }
      decoding.chunkEnd = next;
    }
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, decoding.chunkEnd - decoding.at));
    if (!decoding.bytes->Read(decoding.at, {into, piece})) return false;
    into += piece;
    count -= piece;
    decoding.at += piece;
  }
  return true;
}

void readBytes(png_structp png, png_bytep into, png_size_t count) {
  Decoding& decoding = decodingOf(png);
  if (cancelled(decoding.cancel)) fail(png, TPictureReason::Cancelled);
  bool read = false;
  bool outOfMemory = false;
  try {
    read = readShown(decoding, into, count);
  } catch (...) {
    outOfMemory = true;  // the jump waits until the exception is finished
  }
  if (outOfMemory) fail(png, TPictureReason::NoMemoryForDecoding);
  if (!read && cancelled(decoding.cancel)) fail(png, TPictureReason::Cancelled);
  if (!read) png_error(png, "the file ends early");
}

// libpng's and zlib's words for running out of memory vary ("Out of memory", "insufficient
// memory", ...); all of them, and nothing else they say, mention memory.
bool speaksOfMemory(const char* message) {
  constexpr std::string_view word = "memory";
  for (const char* p = message; *p; ++p)
    if (std::strlen(p) >= word.size() &&
        std::equal(word.begin(), word.end(), p, [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
      return true;
  return false;
}

void onError(png_structp png, png_const_charp message) {
  Decoding& decoding = decodingOf(png);
  std::snprintf(decoding.message, sizeof decoding.message, "%s", message ? message : "unknown error");
  fail(png, speaksOfMemory(decoding.message) ? TPictureReason::NoMemoryForDecoding : TPictureReason::Damaged);
}

void onWarning(png_structp, png_const_charp) {}  // warnings are not failures, and not ours to print

// libpng's and zlib's memory comes from SDL's allocator, like the surface's.
png_voidp allocate(png_structp, png_alloc_size_t size) { return ::SDL_malloc(size); }
void release(png_structp, png_voidp block) { ::SDL_free(block); }

// Decodes into `surface`, row by row. No C++ object with a destructor lives in this frame or
// is created below it before libpng may jump out.
bool decode(png_structp png, png_infop info, SDL_Surface*& surface, const TDecodeControl& control) {
  if (setjmp(png_jmpbuf(png))) return false;
  Decoding& decoding = decodingOf(png);
  png_read_info(png, info);
  // The file may have been rewritten since its chunks were checked: only the layout the budget
  // approved is decoded.
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  if (width != decoding.approved.width || height != decoding.approved.height || depth != decoding.approved.bitDepth ||
      colourType != decoding.approved.colourType)
    fail(png, TPictureReason::Changed);
  // Pixels come out in the byte order of the window surfaces SDL draws on (blue, green, red,
  // then alpha or padding), and with an alpha channel only when the picture has transparency:
  // a texture of an opaque picture is then copied without blending or conversion.
  const bool transparent = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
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

  decoding.width = width;
  decoding.height = height;
  surface = ::SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                             transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
  if (!surface) fail(png, TPictureReason::NoMemoryForPicture);
  const std::uint64_t total = std::uint64_t{height} * static_cast<unsigned>(passes);
  std::uint64_t done = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      if (cancelled(control.cancel)) fail(png, TPictureReason::Cancelled);
      png_read_row(png, static_cast<png_bytep>(surface->pixels) + std::size_t{y} * static_cast<std::size_t>(surface->pitch),
                   nullptr);
      if (control.progress && (++done % 256 == 0 || done == total)) control.progress(done, total);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const { ::SDL_FreeSurface(surface); }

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

TPictureResult<TPngLayout> CheckPngChunks(TByteSource& bytes, const std::atomic<bool>* cancel) {
  TPngLayout layout;
  std::uint64_t at = sizeof PngSignature;
  const std::uint64_t size = bytes.Size();
  std::uint64_t chunks = 0, emptyDataChunks = 0, mostChunks = 0;
  while (true) {
    if (cancelled(cancel)) return because(TPictureReason::Cancelled);
    const std::uint64_t left = size > at ? size - at : 0;
    if (left == 0) return because(TPictureReason::EndsBeforeEnd);
    if (left < 12) return because(TPictureReason::EndsInChunkHeader);
    std::uint8_t header[8];
    if (!bytes.Read(at, header)) return because(TPictureReason::Unreadable);
    const std::uint32_t length = bigEndian(header);
    const std::string name = chunkName(header + 4);
    const std::uint64_t afterHeader = left - 8;  // data and checksum must fit here
    if (length > LargestChunk || std::uint64_t{length} + 4 > afterHeader)
      return TPictureFailure{.reason = TPictureReason::ChunkPastEnd, .detail = name, .count = length, .limit = afterHeader};
    if (chunks == 0) {
      if (name != "IHDR" || length != 13) return because(TPictureReason::NoHeaderFirst);
      std::uint8_t ihdr[13];
      if (!bytes.Read(at + 8, ihdr)) return because(TPictureReason::Unreadable);
      layout.width = bigEndian(ihdr);
      layout.height = bigEndian(ihdr + 4);
      layout.bitDepth = ihdr[8];
      layout.colourType = ihdr[9];
      mostChunks = FreeChunks + ChunksPerRow * layout.height + size / FileBytesPerChunk;
    }
    if (++chunks > mostChunks)
      return TPictureFailure{.reason = TPictureReason::TooManyChunks, .width = layout.width, .height = layout.height,
                             .count = size, .limit = mostChunks};
    if (name == "IDAT") {
      layout.imageDataBytes += length;
      if (length == 0 && ++emptyDataChunks > MostEmptyDataChunks)
        return TPictureFailure{.reason = TPictureReason::TooManyEmptyChunks, .limit = MostEmptyDataChunks};
    }
    at += 12 + std::uint64_t{length};
    if (name == "IEND") return layout;
  }
}

TPictureResult<TOwnedSurface> DecodePng(TByteSource& bytes, const TPngLayout& approved, const TDecodeControl& control) {
  Decoding decoding;
  decoding.bytes = &bytes;
  decoding.cancel = control.cancel;
  decoding.approved = approved;
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &decoding, onError, onWarning, nullptr, allocate, release);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return because(TPictureReason::NoMemoryForDecoder);
  }
  png_set_read_fn(png, &decoding, readBytes);
  png_set_user_limits(png, PngLargestSide, PngLargestSide);
  png_set_chunk_malloc_max(png, LargestAncillaryChunk);
  // Only what is drawn is read (see `skipped`); should libpng meet another chunk all the same, it
  // skips it in pieces of a kilobyte (never inflated, never held), and keeps no more than a few.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_cache_max(png, 16);

  SDL_Surface* surface = nullptr;
  const bool ok = decode(png, info, surface, control);
  png_destroy_read_struct(&png, &info, nullptr);
  TOwnedSurface owned(surface);
  if (ok) return owned;
  TPictureFailure failure{.reason = decoding.reason, .width = decoding.width, .height = decoding.height};
  if (decoding.reason == TPictureReason::Damaged) failure.detail = decoding.message;
  return failure;
}

}  // namespace sdl
