#include "png_chunks.h"

#include <string>

namespace sdl {
namespace {

constexpr std::uint32_t LargestChunk = 0x7fffffff;  // chunk lengths are at most 2^31 - 1

// The work a file may ask for, in chunks. Each chunk the decoder is shown costs it about what a
// row of pixels does, however little it holds (a chunk header, a checksum, a call into zlib), so a
// file may have 4096 such chunks, two for each row of its picture and one for each 4 KiB of the
// file. Real files never come near: writers put 8 KiB or more in each IDAT chunk but the last, or
// one per row when they flush each row (interlaced passes have fewer than two rows per picture
// row), and a few other chunks. Allowing one per 13 bytes (a chunk of one byte) instead would let
// a file of the largest size allowed take about 16 s, two to three times the largest picture's
// decoding, at about 0.1 µs a chunk in a release build. Empty IDAT chunks count like any other:
// each costs what a one-byte one does.
constexpr std::uint64_t FreeChunks = 4096;
constexpr std::uint64_t ChunksPerRow = 2;
constexpr std::uint64_t FileBytesPerChunk = 4096;

std::string chunkName(const std::uint8_t* p) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += (p[i] >= 0x20 && p[i] < 0x7f) ? static_cast<char>(p[i]) : '?';
  return name;
}

bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

TPictureFailure because(TPictureReason reason) { return {.reason = reason}; }

}  // namespace

TPictureFailure ReadFailure(const TRead& read) {
  if (read.status == TRead::Failed) return {.reason = TPictureReason::CannotRead, .error = read.error};
  return because(TPictureReason::EndsEarly);
}

void TChunkTally::Count(const std::uint8_t* type, std::uint32_t length) {
  if (PassedOver(type)) {
    ++passedOver;
    return;
  }
  ++chunks;
  if (ChunkIs(type, "IDAT")) imageDataBytes += length;
}

bool TChunkTally::Within(const TChunkTally& most) const {
  return chunks <= most.chunks && passedOver <= most.passedOver && imageDataBytes <= most.imageDataBytes;
}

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
  std::uint64_t mostChunks = 0;
  bool imageData = false;  // a whole IDAT chunk lies behind
  // A damaged end after image data is noted, not refused: the decoder finds out whether the
  // pixels were complete before it.
  const auto endsHere = [&](TPictureFailure damage) -> TPictureResult<TPngLayout> {
    if (!imageData) return damage;
    layout.end = at;
    layout.damagedEnd = std::move(damage);
    return layout;
  };
  while (true) {
    if (cancelled(cancel)) return because(TPictureReason::Cancelled);
    const std::uint64_t left = size > at ? size - at : 0;
    if (left == 0) return endsHere(because(TPictureReason::EndsBeforeEnd));
    if (left < 12) return endsHere(because(TPictureReason::EndsInChunkHeader));
    std::uint8_t header[8];
    if (const TRead read = bytes.Read(at, header); !read) return ReadFailure(read);
    const std::uint32_t length = PngNumber(header);
    const std::uint8_t* const type = header + 4;
    const std::uint64_t afterHeader = left - 8;  // data and checksum must fit here
    if (length > LargestChunk || std::uint64_t{length} + 4 > afterHeader)
      return endsHere({.reason = TPictureReason::ChunkPastEnd, .detail = chunkName(type), .count = length, .limit = afterHeader});
    if (layout.tally.chunks == 0) {
      if (!ChunkIs(type, "IHDR") || length != 13) return because(TPictureReason::NoHeaderFirst);
      std::uint8_t ihdr[13];
      if (const TRead read = bytes.Read(at + 8, ihdr); !read) return ReadFailure(read);
      layout.width = PngNumber(ihdr);
      layout.height = PngNumber(ihdr + 4);
      layout.bitDepth = ihdr[8];
      layout.colourType = ihdr[9];
      layout.transparent = (layout.colourType & 4) != 0;
      mostChunks = FreeChunks + ChunksPerRow * layout.height + size / FileBytesPerChunk;
    }
    layout.tally.Count(type, length);
    if (layout.tally.chunks > mostChunks)
      return TPictureFailure{.reason = TPictureReason::TooManyChunks, .width = layout.width, .height = layout.height,
                             .count = size, .limit = mostChunks};
    // The decoder takes a transparent colour only from before the image data.
    if (ChunkIs(type, "tRNS") && !imageData) layout.transparent = true;
    if (ChunkIs(type, "IDAT")) imageData = true;
    at += 12 + std::uint64_t{length};
    if (ChunkIs(type, "IEND")) {
      layout.end = at;
      return layout;
    }
  }
}

}  // namespace sdl
