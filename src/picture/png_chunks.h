#pragma once
// The chunk layout of a PNG file, checked by reading chunk headers only: every chunk inside the
// file, IHDR first, and no more chunks than a real file of its picture and size is ever written
// in. The decoder counts the chunks it is shown the same way and may not meet more.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>

#include "byte_source.h"
#include "picture_failure.h"

namespace sdl {

inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A number of the file: 4 bytes, most significant first (a chunk's length, a side of the picture).
inline std::uint32_t PngNumber(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Whether a chunk's 4-byte type is `name`.
inline bool ChunkIs(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Why a read of the file gave nothing: the system's reason, or bytes that end before the size the
// system gave (a file that has become shorter, or one whose size is not what it holds).
TPictureFailure ReadFailure(const TRead& read);

// Whether the decoder passes the chunk over unread: every ancillary chunk but tRNS (text, sBIT,
// sPLT, eXIf, iCCP, an animation's frames, unknown ones). Each costs a chunk header read from a
// buffered source, in the check and again in the decode, so a file of nothing but them costs
// about what reading it does (100 MB of 12-byte chunks: 0.11 s in a release build): they are
// bounded by the file's size alone, each taking 12 bytes or more.
inline bool PassedOver(const std::uint8_t* type) { return (type[0] & 0x20) != 0 && !ChunkIs(type, "tRNS"); }

// Chunks counted by what they cost.
struct TChunkTally {
  std::uint64_t chunks = 0;          // the chunks the decoder is shown
  std::uint64_t passedOver = 0;      // the others (PassedOver)
  std::uint64_t imageDataBytes = 0;  // all IDAT chunks together

  void Count(const std::uint8_t* type, std::uint32_t length);
  // Whether no figure is above `most`'s.
  bool Within(const TChunkTally& most) const;
};

// What the chunk check learns of a PNG file.
struct TPngLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bitDepth = 0;
  std::uint8_t colourType = 0;
  bool transparent = false;  // an alpha channel, or a tRNS chunk before the image data
  TChunkTally tally;
  // Where the chunks checked end: after IEND, or where a damaged end begins.
  std::uint64_t end = 0;
  // What is wrong with the file after its image data (cut off, no IEND, a chunk running past the
  // end): the picture is drawn when its pixels turn out complete, as other viewers draw it.
  std::optional<TPictureFailure> damagedEnd;

  // The fewest bytes the decompressed image data can have (0 for an invalid colour type or
  // depth, which the decoder reports itself).
  std::uint64_t LeastPixelBytes() const;
};

// The layout of the bytes, which start with the PNG signature, or why they are not a PNG file the
// decoder may be given. Stops when `cancel` is set.
TPictureResult<TPngLayout> CheckPngChunks(TByteSource& bytes, const std::atomic<bool>* cancel = nullptr);

}  // namespace sdl
