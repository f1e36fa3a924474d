#include "png_reader.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

namespace sdl {
namespace {

// What libpng would allocate for one chunk it keeps; it keeps none but tRNS and PLTE, so this
// only guards against a library that reads more than it is asked to.
constexpr png_alloc_size_t LargestAncillaryChunk = 8u << 20;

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
  const TPngLayout* approved = nullptr;
  TChunkTally seen;  // the chunks met so far, which may not outnumber the approved ones
  bool pixelsComplete = false;
  bool atDamagedEnd = false;  // stopped where the check found the file's end damaged
  TPictureReason reason = TPictureReason::Damaged;
  int error = 0;  // errno of a failed read
  char message[256] = {};
};

Decoding& decodingOf(png_structp png) { return *static_cast<Decoding*>(png_get_error_ptr(png)); }

[[noreturn]] void fail(png_structp png, TPictureReason reason) {
  decodingOf(png).reason = reason;
  png_longjmp(png, 1);
}

// libpng is shown the file without the chunks it would skip (PassedOver). It would discard them
// anyway; passing them over here costs a header read each, where libpng would read them through, a
// kilobyte and a checksum at a time.

// Why a read of the file gave nothing: the system's reason, or a file shorter than when checked.
TPictureReason unread(Decoding& decoding, const TRead& read) {
  const TPictureFailure failure = ReadFailure(read);
  decoding.error = failure.error;
  return failure.reason;
}

// Reads the next `count` bytes of what libpng is shown; none, or why they cannot be had. The
// chunks are counted again as they come: a file rewritten since its check (into millions of empty
// chunks, say) is stopped as soon as it has more than the check counted.
std::optional<TPictureReason> readShown(Decoding& decoding, std::uint8_t* into, std::size_t count) {
  const TPngLayout& approved = *decoding.approved;
  while (count > 0) {
    if (decoding.at == decoding.chunkEnd) {
      if (approved.damagedEnd && decoding.at >= approved.end) {
        decoding.atDamagedEnd = true;
        return TPictureReason::Damaged;
      }
      std::uint8_t header[8];
      if (const TRead read = decoding.bytes->Read(decoding.at, header); !read) return unread(decoding, read);
      const std::uint32_t length = PngNumber(header);
      const std::uint64_t next = decoding.at + 12 + length;
      decoding.seen.Count(header + 4, length);
      if (!decoding.seen.Within(approved.tally) || next > approved.end) return TPictureReason::Changed;
      if (PassedOver(header + 4)) {
        // A run of skipped chunks is bounded by the check's count, but may still be long.
        if (cancelled(decoding.cancel)) return TPictureReason::Cancelled;
        decoding.at = decoding.chunkEnd = next;
        continue;
      }
      decoding.chunkEnd = next;
    }
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, decoding.chunkEnd - decoding.at));
    if (const TRead read = decoding.bytes->Read(decoding.at, {into, piece}); !read) return unread(decoding, read);
    into += piece;
    count -= piece;
    decoding.at += piece;
  }
  return std::nullopt;
}

void readBytes(png_structp png, png_bytep into, png_size_t count) {
  Decoding& decoding = decodingOf(png);
  if (cancelled(decoding.cancel)) fail(png, TPictureReason::Cancelled);
  std::optional<TPictureReason> refused;
  bool outOfMemory = false;
  try {
    refused = readShown(decoding, into, count);
  } catch (...) {
    outOfMemory = true;  // the jump waits until the exception is finished
  }
  if (outOfMemory) fail(png, TPictureReason::NoMemoryForDecoding);
  if (refused && cancelled(decoding.cancel)) fail(png, TPictureReason::Cancelled);
  if (refused) fail(png, *refused);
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

// A surface whose pixels are allocated but not touched: the decoder writes every one, and the
// memory is taken from the system only as rows are written (SDL's own surfaces zero-fill theirs,
// which for a large picture takes seconds and cannot be stopped).
TOwnedSurface newSurface(const TPngLayout& layout) {
  const std::size_t pitch = std::size_t{layout.width} * 4;
  void* const pixels = ::SDL_malloc(pitch * layout.height);
  if (!pixels) return nullptr;
  const Uint32 format = layout.transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
  SDL_Surface* const surface = ::SDL_CreateRGBSurfaceWithFormatFrom(pixels, static_cast<int>(layout.width),
                                                                    static_cast<int>(layout.height), 32, static_cast<int>(pitch), format);
  if (!surface) {
    ::SDL_free(pixels);
    return nullptr;
  }
  surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);  // the surface frees its pixels with SDL_free
  return TOwnedSurface(surface);
}

// Decodes into `surface`, row by row. No C++ object with a destructor lives in this frame or
// is created below it before libpng may jump out; every call on `png` that can fail, the set-up
// included, comes after the jump's target is set.
bool decode(png_structp png, png_infop info, SDL_Surface* surface, const TDecodeControl& control) {
  if (setjmp(png_jmpbuf(png))) return false;
  Decoding& decoding = decodingOf(png);
  const TPngLayout& approved = *decoding.approved;
  png_set_read_fn(png, &decoding, readBytes);
  png_set_user_limits(png, PngLargestSide, PngLargestSide);
  png_set_chunk_malloc_max(png, LargestAncillaryChunk);
  // Only what is drawn is read (see `skipped`); should libpng meet another chunk all the same, it
  // skips it in pieces of a kilobyte (never inflated, never held), and keeps no more than a few.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_cache_max(png, 16);
  png_read_info(png, info);
  // The file may have been rewritten since its chunks were checked: only the layout the budget
  // approved is decoded, into the surface made for it.
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  if (width != approved.width || height != approved.height || depth != approved.bitDepth || colourType != approved.colourType ||
      (png_get_valid(png, info, PNG_INFO_tRNS) != 0 && !approved.transparent))
    fail(png, TPictureReason::Changed);
  // Pixels come out in the byte order of the window surfaces SDL draws on (blue, green, red,
  // then alpha or padding), and with an alpha channel only when the picture has transparency:
  // a texture of an opaque picture is then copied without blending or conversion.
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (approved.transparent) {
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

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
  // The last row has read the image data to its end, checksums included: whatever fails from
  // here on is past the pixels.
  decoding.pixelsComplete = true;
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

TPictureResult<TDecodedPicture> DecodePng(TByteSource& bytes, const TPngLayout& approved, const TDecodeControl& control) {
  TOwnedSurface surface = newSurface(approved);
  if (!surface)
    return TPictureFailure{.reason = TPictureReason::NoMemoryForPicture, .width = approved.width, .height = approved.height};
  if (cancelled(control.cancel)) return because(TPictureReason::Cancelled);
  Decoding decoding;
  decoding.bytes = &bytes;
  decoding.cancel = control.cancel;
  decoding.approved = &approved;
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &decoding, onError, onWarning, nullptr, allocate, release);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return because(TPictureReason::NoMemoryForDecoder);
  }
  const bool ok = decode(png, info, surface.get(), control);
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) return TDecodedPicture{std::move(surface), {}};
  TPictureFailure failure{.reason = decoding.reason, .error = decoding.error, .width = approved.width, .height = approved.height};
  if (decoding.reason == TPictureReason::Damaged) failure.detail = decoding.message;
  if (decoding.atDamagedEnd) failure = *approved.damagedEnd;
  // Complete pixels followed by a damaged or cut end are drawn, as other viewers draw them.
  if (decoding.pixelsComplete && decoding.reason == TPictureReason::Damaged)
    return TDecodedPicture{std::move(surface), Describe(failure)};
  return failure;
}

}  // namespace sdl
