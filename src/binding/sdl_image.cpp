#include "sdl_image.h"

#include <SDL.h>
#include <SDL_image.h>
// SDL_image spells its error text as a macro for SDL_GetError; this layer has a function of that name.
#undef IMG_GetError
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "png_reader.h"

namespace sdl {
namespace {

constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t LargestChunk = 0x7fffffff;  // chunk lengths are at most 2^31 - 1

std::uint32_t bigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::string chunkName(const std::uint8_t* p) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += std::isprint(p[i]) ? static_cast<char>(p[i]) : '?';
  return name;
}

// Reads the whole file; false with SDL's error text set when it cannot.
bool readFile(const char* path, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ::SDL_SetError("Couldn't open %s: %s", path, std::strerror(errno));
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && S_ISDIR(info.st_mode)) {
    ::SDL_SetError("Couldn't read %s: %s", path, std::strerror(EISDIR));
    ok = false;
  }
  std::uint8_t block[65536];
  while (ok) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::SDL_SetError("Couldn't read %s: %s", path, std::strerror(errno));
      ok = false;
    } else if (got == 0) {
      break;
    } else {
      bytes.insert(bytes.end(), block, block + got);
    }
  }
  ::close(fd);
  if (ok && bytes.empty()) {
    ::SDL_SetError("%s is empty", path);
    ok = false;
  }
  return ok;
}

}  // namespace

std::optional<std::string> FindPngDamage(std::span<const std::uint8_t> bytes) {
  std::size_t at = PngSignature.size();
  while (true) {
    const std::size_t left = bytes.size() - at;
    if (left == 0) return "PNG file ends before its IEND chunk";
    if (left < 12) return "PNG file ends inside a chunk header";
    const std::uint32_t length = bigEndian(&bytes[at]);
    const std::string name = chunkName(&bytes[at + 4]);
    const std::size_t afterHeader = left - 8;  // data and checksum must fit here
    if (length > LargestChunk || std::size_t{length} + 4 > afterHeader)
      return "PNG chunk " + name + " declares " + std::to_string(length) + " bytes but only " +
             std::to_string(afterHeader) + " remain in the file";
    at += 12 + length;
    if (name == "IEND") return std::nullopt;
  }
}

PSdlSurface IMG_Load(const char* file) {
  std::vector<std::uint8_t> bytes;
  if (!file) {
    ::SDL_SetError("Parameter 'file' is invalid");
    return nullptr;
  }
  if (!readFile(file, bytes)) return nullptr;
  if (bytes.size() >= PngSignature.size() && std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin())) {
    // PNG files are decoded here rather than by SDL_image's PNG reader, which ignores short
    // reads (a chunk running past the end of the file then keeps it decoding stale data for a
    // very long time) and gets the transparent colour of gray and 16-bit pictures wrong.
    if (const auto damage = FindPngDamage(bytes)) {
      ::SDL_SetError("%s", damage->c_str());
      return nullptr;
    }
    return DecodePng(bytes);
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    ::SDL_SetError("%s is too large to load", file);
    return nullptr;
  }
  SDL_RWops* const source = ::SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return source ? ::IMG_Load_RW(source, 1) : nullptr;
}

const char* IMG_GetError() { return ::SDL_GetError(); }

void SDL_FreeSurface(PSdlSurface surface) { ::SDL_FreeSurface(surface); }

}  // namespace sdl
