#pragma once
// The PNG decoder: a file whose chunks were checked (png_chunks.h) into a 32-bit surface with
// libpng (every colour type and bit depth, transparency from tRNS included, interlaced or not,
// 16-bit channels rounded to 8): ARGB8888 for pictures with transparency, XRGB8888 (SDL's RGB888)
// for opaque ones, the formats of the window surfaces SDL draws on. Reads never go past the end
// of the bytes, libpng's complaints become the failure reason instead of lines on standard error,
// and no exception, jump or allocation leaves the decoder when it fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "binding/owned_surface.h"
#include "png_chunks.h"

namespace sdl {

// The widest and tallest picture the decoder takes: libpng's own limit for a side, which the
// decoder sets in place of libpng's default of a million (too small for a wide strip). The budget
// refuses larger sides as too large before the decoder sees them.
inline constexpr std::uint32_t PngLargestSide = 0x1000000;

// Lets a caller follow a long decode and stop it.
struct TDecodeControl {
  const std::atomic<bool>* cancel = nullptr;  // when set, the check and the decoder stop at their next read or row
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;  // rows decoded so far
};

// A decoded picture, and why the end of its file is damaged when it is (its pixels were complete).
struct TDecodedPicture {
  TOwnedSurface surface;
  std::string damagedEnd;
};

// Decodes a whole PNG file, whose chunks were checked to have the layout `approved`, into a new
// surface. The surface's pixels are allocated first and neither zero-filled nor touched before
// the decoder writes them, so a cancel right after the allocation costs nothing. The file must
// still be the one checked: a header other than `approved`, more chunks than were counted, or a
// file that has become shorter is refused as a changed file. Only the chunks the picture needs
// are read whole (IHDR, PLTE, tRNS, IDAT); every other chunk is passed over. Running out of memory
// anywhere is reported as such, everything freed. Damage after complete pixels (a cut or damaged
// end) is not a failure: it is noted in `damagedEnd`.
TPictureResult<TDecodedPicture> DecodePng(TByteSource& bytes, const TPngLayout& approved, const TDecodeControl& control = {});

}  // namespace sdl
