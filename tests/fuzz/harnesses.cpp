/*
 * Turns raw fuzzer bytes into calls on the picture code by three routes. Two work in memory on
 * bytes that begin with the PNG signature, and only the decoding one rewrites checksums first; the
 * third passes the input unchanged through a temporary file.
 */
#include "harnesses.h"

#include <SDL.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "picture/picture_loader.h"

namespace fuzz {
namespace {

// Small enough that decoding any picture allowed stays quick.
sdl::TPictureBudget Budget() {
  sdl::TPictureBudget budget;
  // 4,194,304 pixels, as many as 2048 by 2048.
  budget.maxPixels = std::uint64_t{1} << 22;
  return budget;
}

std::vector<std::uint8_t> AsPng(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  // The size test comes first so that the comparison never reads past a short input. Either way
  // the result holds at least the 8 bytes that FixChecksums skips.
  if (size < 8 || !std::equal(bytes.begin(), bytes.begin() + 8, sdl::PngSignature))
    bytes.insert(bytes.begin(), std::begin(sdl::PngSignature), std::end(sdl::PngSignature));
  return bytes;
}

void FixChecksums(std::vector<std::uint8_t>& bytes) {
  std::size_t at = 8;
  // at never passes the end, so the subtraction cannot wrap; 12 bytes are an empty chunk's length,
  // type and checksum.
  while (bytes.size() - at >= 12) {
    const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                 (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    // A chunk claiming more data than remains ends the walk, its bytes untouched.
    if (length > bytes.size() - at - 12) break;
    // The checksum covers type and data, not the length field.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
    std::uint8_t* out = bytes.data() + at + 8 + length;
    out[0] = static_cast<std::uint8_t>(crc >> 24);
    out[1] = static_cast<std::uint8_t>(crc >> 16);
    out[2] = static_cast<std::uint8_t>(crc >> 8);
    out[3] = static_cast<std::uint8_t>(crc);
    // A first chunk with 13 data bytes moves at from 8 to 33.
    at += 12 + length;
  }
}

}  // namespace

void PngChunks(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes = AsPng(data, size);
  sdl::TMemorySource source(bytes);
  if (const auto layout = sdl::CheckPngChunks(source)) (void)layout->LeastPixelBytes();
}

void PngDecode(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes = AsPng(data, size);
  FixChecksums(bytes);
  (void)sdl::LoadPicture(bytes, Budget());
}

void Loader(const std::uint8_t* data, std::size_t size) {
  // Made once per process; mkstemp fills in the name in place, and later calls overwrite the same
  // file.
  static const std::string path = [] {
    std::string name = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/fuzz-loader-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    return name;
  }();
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  (void)sdl::LoadPicture(path.c_str(), Budget());
}

}  // namespace fuzz
