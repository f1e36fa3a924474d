/*
 * Loads PNG pictures from a file or from memory into surfaces the caller owns. Both ways wrap
 * their bytes in a byte source and meet in decode, which runs its checks before the decoder:
 * signature, file size, chunks, dimensions, then whether the data can fill the declared pixels. A
 * failure travels back as a picture without a surface plus a text, and running out of memory is
 * turned into the same form. IMG_Load passes that text on as SDL's error.
 */
#include "sdl_image.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace sdl {
namespace {

// Deflate makes at most about 1032 bytes of one.
constexpr std::uint64_t LargestDeflateRatio = 1032;

// An open file descriptor, closed with the object.
class OpenFile {
 public:
  // O_NOCTTY keeps a terminal named as the file from becoming the process's controlling terminal,
  // and O_CLOEXEC keeps the descriptor from programs it starts.
  explicit OpenFile(const char* path) : FFd(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {}
  ~OpenFile() {
    if (FFd >= 0) ::close(FFd);
  }
  // A copy would close the same descriptor a second time.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return FFd; }

 private:
  int FFd;
};

// The missing surface is what marks a failure; callers test that, not the text.
TLoadedPicture failure(std::string error) { return {nullptr, std::move(error)}; }

TLoadedPicture decode(TByteSource& bytes, const TPictureBudget& budget, const TDecodeControl& control);

TLoadedPicture load(const char* file, const TPictureBudget& budget, const TDecodeControl& control) {
  if (!file) return failure("Parameter 'file' is invalid");
  // Opened without waiting, so that a pipe with no writer cannot hold the loader up.
  const OpenFile opened(file);
  if (opened.Fd() < 0) return failure(std::string("Couldn't open ") + file + ": " + std::strerror(errno));
  struct stat info {};
  // The checks ask the open descriptor, not the path, so they describe the very file that is read
  // even if the path is replaced meanwhile.
  if (::fstat(opened.Fd(), &info) != 0) return failure(std::string("Couldn't read ") + file + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return failure(std::string("Couldn't read ") + file + ": " + std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode))
    return failure(std::string("Couldn't read ") + file + ": not a regular file (a device, pipe or socket)");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0) return failure(std::string(file) + " is empty");

  TFileSource bytes(opened.Fd(), size);
  return decode(bytes, budget, control);
}

TLoadedPicture decode(TByteSource& bytes, const TPictureBudget& budget, const TDecodeControl& control) {
  const std::uint64_t size = bytes.Size();
  std::uint8_t signature[sizeof PngSignature] = {};
  // The size is tested first, so a file shorter than the signature is refused without a read.
  if (size < sizeof signature || !bytes.Read(0, signature) || !std::equal(std::begin(signature), std::end(signature), PngSignature))
    return failure("the file is not a PNG picture; this program reads PNG pictures only");
  if (size > budget.MaxFileBytes())
    return failure("the file has " + std::to_string(size) + " bytes, more than any picture this program draws (" +
                   std::to_string(budget.MaxFileBytes()) + " bytes)");
  TPngLayout layout;
  if (const auto damage = CheckPngChunks(bytes, layout)) return failure(*damage);
  if (const auto refused = budget.Refuses(layout.width, layout.height)) return failure(*refused);
  // Stops a small file that declares a huge picture before the decoder runs: 1000 bytes of image
  // data can unpack to at most 1032000 bytes, so a header needing more is refused.
  if (layout.imageDataBytes * LargestDeflateRatio < layout.LeastPixelBytes())
    return failure("PNG file is damaged: its image data of " + std::to_string(layout.imageDataBytes) +
                   " bytes cannot hold the " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                   " pixels its header declares");
  std::string error;
  TOwnedSurface surface(DecodePng(bytes, error, control));
  if (!surface) return failure(std::move(error));
  return {std::move(surface), {}};
}

}  // namespace

TPictureBudget TPictureBudget::ForTextures(TSdlSize largestTexture) {
  TPictureBudget budget;
  // 0 stands for no limit in Refuses. A negative size is raised to 0 first, as the cast would
  // otherwise turn -1 into 4294967295.
  budget.maxWidth = static_cast<std::uint32_t>(std::max(0, largestTexture.w));
  budget.maxHeight = static_cast<std::uint32_t>(std::max(0, largestTexture.h));
  return budget;
}

// The bound is 8 bytes a pixel (four 16-bit channels), a filter byte for each row, 1/8192 on top
// and 64 MiB for the rest. With maxPixels at 268435456, raw is 2164260864 and the result
// 2231633920.
std::uint64_t TPictureBudget::MaxFileBytes() const {
  const std::uint64_t raw = maxPixels * 8 + std::min<std::uint64_t>(maxPixels, 1u << 24);  // pixels + row filter bytes
  return raw + raw / 8192 + (std::uint64_t{64} << 20);
}

std::optional<std::string> TPictureBudget::Refuses(std::uint64_t width, std::uint64_t height) const {
  const std::string size = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if ((maxWidth && width > maxWidth) || (maxHeight && height > maxHeight))
    return size + "; the largest this program draws is " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight);
  // Applies even when neither side has a limit: with maxPixels at 268435456, 20000 x 15000 makes
  // 300000000 and is refused. A zero side gives 0 here and falls through to the damage text.
  if (width * height > maxPixels)
    return size + "; the largest this program draws has " + std::to_string(maxPixels) + " pixels (16384 x 16384)";
  if (width == 0 || height == 0) return "PNG file is damaged: the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  return std::nullopt;
}

TLoadedPicture LoadPicture(const char* file, const TPictureBudget& budget, const TDecodeControl& control) {
  try {
    return load(file, budget, control);
  } catch (const std::bad_alloc&) {
    return failure("not enough memory for loading the picture");
  }
}

TLoadedPicture LoadPicture(std::span<const std::uint8_t> bytes, const TPictureBudget& budget, const TDecodeControl& control) {
  try {
    if (bytes.empty()) return failure("the file is empty");
    TMemorySource source(bytes);
    return decode(source, budget, control);
  } catch (const std::bad_alloc&) {
    return failure("not enough memory for loading the picture");
  }
}

// The leading `::` picks SDL's own function; the bare name would be this namespace's wrapper.
void SurfaceDeleter::operator()(PSdlSurface surface) const { ::SDL_FreeSurface(surface); }

PSdlSurface IMG_Load(const char* file) {
  TLoadedPicture picture = LoadPicture(file);
  // The text goes through "%s" because it can contain the file name, whose percent signs would
  // otherwise be read as format directives.
  if (!picture.surface) ::SDL_SetError("%s", picture.error.c_str());
  return picture.surface.release();
}

const char* IMG_GetError() { return ::SDL_GetError(); }

void SDL_FreeSurface(PSdlSurface surface) { ::SDL_FreeSurface(surface); }

std::optional<std::string> FindPngDamage(std::span<const std::uint8_t> bytes) {
  TMemorySource source(bytes);
  TPngLayout layout;
  return CheckPngChunks(source, layout);
}

}  // namespace sdl
