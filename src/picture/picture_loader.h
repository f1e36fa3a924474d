#pragma once
// Picture loading: PNG files, checked against a budget before any pixel memory is allocated. The
// picture loader's one header for the program and the frame; the loader's parts (the chunk walk
// png_chunks.h, the decoder png_reader.h, bytes by position byte_source.h, the reasons and their
// texts picture_failure.h) are beneath it. It makes SDL surfaces, the SDL layer's values, and
// knows no renderer: the SDL layer needs nothing of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "binding/sdl_13.h"
#include "png_reader.h"

namespace sdl {

// The largest picture that is loaded.
struct TPictureBudget {
  std::uint32_t maxWidth = 0;   // 0: no limit of its own (the software renderer has none)
  std::uint32_t maxHeight = 0;
  std::uint64_t maxPixels = std::uint64_t{1} << 28;  // 16384 x 16384

  // The budget for pictures that become textures of a renderer with this texture size limit
  // (0 x 0: none).
  static TPictureBudget ForTextures(TSdlSize largestTexture);
  // The largest file such a picture can come in: its pixels at 16 bits a channel, stored
  // without compression, with room for the chunks around them.
  std::uint64_t MaxFileBytes() const;
  // Why a picture of this size is refused; none when it is within the budget. Neither side may
  // exceed 2^24 pixels, the decoder's own limit.
  std::optional<std::string> Refuses(std::uint64_t width, std::uint64_t height) const;
  TPictureResult<> Check(std::uint64_t width, std::uint64_t height) const;
};

// A loaded picture as a caller sees it: the surface, or the user's text of why there is none.
struct TLoadedPicture {
  TOwnedSurface surface;  // none on failure
  std::string error;      // why, when there is no surface
  std::string damagedEnd;  // why the file's end is damaged, when its complete pixels were loaded all the same
};

// Loads the PNG file at the UTF-8 path into a new surface. Only regular files are read (anything
// else is refused before it is opened), and only as far as needed: the chunk layout is checked
// first (every chunk inside the file, up to IEND, and no more chunks than a real file has), then
// the size the header declares against the budget and against what the compressed data can
// hold, and only then are pixels allocated (not zero-filled) and decoded, from the header that was
// checked. Other formats are refused, since their decoders allocate whatever their headers ask
// for. A read that fails gives the system's reason; a file that changes on the way is refused as
// such. Safe to call from any thread; `control.cancel` stops it within a read or a row.
TLoadedPicture LoadPicture(const char* file, const TPictureBudget& budget = {}, const TDecodeControl& control = {});

// The same for a PNG file held in memory.
TLoadedPicture LoadPicture(std::span<const std::uint8_t> bytes, const TPictureBudget& budget = {},
                           const TDecodeControl& control = {});

// LoadPicture with the default budget: a surface owned by the caller, or none with the reason
// in IMG_GetError().
PSdlSurface IMG_Load(const char* file);
const char* IMG_GetError();
void SDL_FreeSurface(PSdlSurface surface);

// Why these bytes, which start with the PNG signature, are not a whole PNG file; none when
// every chunk lies inside them, the first is IHDR and the last is IEND. (A damaged end after the
// image data is named here, though the loader draws such a file when its pixels are complete.)
std::optional<std::string> FindPngDamage(std::span<const std::uint8_t> bytes);

}  // namespace sdl
