#include "picture_loader.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "picture_hook.h"

namespace sdl {

constinit std::atomic<seam::TBetweenCheckAndDecode> seam::detail::betweenCheckAndDecode = nullptr;
constinit std::atomic<seam::TFileSource> seam::detail::fileSource = nullptr;
void seam::SetBetweenCheckAndDecode(TBetweenCheckAndDecode hook) { detail::betweenCheckAndDecode = hook; }
void seam::SetFileSource(TFileSource hook) { detail::fileSource = hook; }

namespace {

// Deflate makes at most about 1032 bytes of one.
constexpr std::uint64_t LargestDeflateRatio = 1032;

// An open file descriptor, closed with the object.
class OpenFile {
 public:
  OpenFile(const char* path, int flags) : FFd(::open(path, flags)) {}
  ~OpenFile() {
    if (FFd >= 0) ::close(FFd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return FFd; }

 private:
  int FFd;
};

TPictureFailure about(TPictureReason reason, const char* file, int error = 0) {
  return {.reason = reason, .file = file, .error = error};
}

TPictureResult<TDecodedPicture> decode(TByteSource& bytes, const TPictureBudget& budget, const TDecodeControl& control,
                                       const char* file);

// Whether a file the system says is empty gives bytes all the same (a file of /proc).
bool holdsBytes(int fd) {
  std::uint8_t byte = 0;
  return ::pread(fd, &byte, 1, 0) == 1;
}

// Whether the file's size or time of modification are no longer what they were when it was opened.
bool changedSince(int fd, const struct stat& opened) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  return now.st_size != opened.st_size || now.st_mtim.tv_sec != opened.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != opened.st_mtim.tv_nsec;
}

// Whether a failure was concluded from what the file's bytes said, which a writer may have
// changed under the load.
bool readFromContent(TPictureReason reason) {
  switch (reason) {
    case TPictureReason::CannotRead:
    case TPictureReason::Cancelled:
    case TPictureReason::NoMemoryForDecoder:
    case TPictureReason::NoMemoryForDecoding:
    case TPictureReason::NoMemoryForPicture:
    case TPictureReason::NoMemoryForLoading: return false;
    default: return true;
  }
}

TPictureResult<TDecodedPicture> load(const char* file, const TPictureBudget& budget, const TDecodeControl& control) {
  if (!file) return TPictureFailure{.reason = TPictureReason::NoFile};
  // What the path names is looked at before it is opened: opening a device can act on it
  // (a serial line's signals), opening a pipe releases a writer waiting on it.
  struct stat named {};
  if (::stat(file, &named) != 0) return about(TPictureReason::CannotOpen, file, errno);
  if (S_ISDIR(named.st_mode)) return about(TPictureReason::CannotRead, file, EISDIR);
  if (!S_ISREG(named.st_mode)) return about(TPictureReason::NotRegular, file);
  // A path that is not a link is opened without following one put there since; either way the
  // file opened must be the one looked at. Opened without waiting, should a pipe be put there.
  struct stat link {};
  const bool isLink = ::lstat(file, &link) == 0 && S_ISLNK(link.st_mode);
  const OpenFile opened(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (isLink ? 0 : O_NOFOLLOW));
  if (opened.Fd() < 0) return about(TPictureReason::CannotOpen, file, errno);
  struct stat info {};
  if (::fstat(opened.Fd(), &info) != 0) return about(TPictureReason::CannotRead, file, errno);
  if (info.st_dev != named.st_dev || info.st_ino != named.st_ino || !S_ISREG(info.st_mode))
    return about(TPictureReason::Changed, file);
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size == 0) return about(holdsBytes(opened.Fd()) ? TPictureReason::SizeNotTheFiles : TPictureReason::Empty, file);

  std::unique_ptr<TByteSource> bytes = std::make_unique<TFileSource>(opened.Fd(), size);
  if (const seam::TFileSource hook = seam::detail::fileSource.load()) bytes = hook(std::move(bytes));
  auto decoded = decode(*bytes, budget, control, file);
  if (decoded) return decoded;
  TPictureFailure& failure = decoded.Failure();
  // Reads name the file in their reason.
  if (failure.reason == TPictureReason::CannotRead) failure.file = file;
  // What the bytes seemed to say is not the file's word when the file was being written meanwhile
  // (a damaged chunk, a short read); a file that ends before the size the system gave without
  // having changed is one whose size is not what it holds.
  if (readFromContent(failure.reason) && changedSince(opened.Fd(), info)) {
    failure = about(TPictureReason::Changed, file);
  } else if (failure.reason == TPictureReason::EndsEarly) {
    failure = {.reason = TPictureReason::SizeNotTheFiles, .file = file, .count = size};
  }
  return decoded;
}

TPictureResult<TDecodedPicture> decode(TByteSource& bytes, const TPictureBudget& budget, const TDecodeControl& control,
                                       const char* file) {
  const std::uint64_t size = bytes.Size();
  std::uint8_t signature[sizeof PngSignature] = {};
  if (size < sizeof signature) return TPictureFailure{.reason = TPictureReason::NotPng};
  if (const TRead read = bytes.Read(0, signature); !read) return ReadFailure(read);
  if (!std::equal(std::begin(signature), std::end(signature), PngSignature))
    return TPictureFailure{.reason = TPictureReason::NotPng};
  if (size > budget.MaxFileBytes())
    return TPictureFailure{.reason = TPictureReason::FileTooLarge, .count = size, .limit = budget.MaxFileBytes()};
  auto layout = CheckPngChunks(bytes, control.cancel);
  if (!layout) return layout.Failure();
  if (auto refused = budget.Check(layout->width, layout->height); !refused) return refused.Failure();
  if (layout->tally.imageDataBytes * LargestDeflateRatio < layout->LeastPixelBytes())
    return TPictureFailure{.reason = TPictureReason::TooLittleData, .width = layout->width, .height = layout->height,
                           .count = layout->tally.imageDataBytes};
  if (const seam::TBetweenCheckAndDecode hook = seam::detail::betweenCheckAndDecode.load(); file && hook) hook(file);
  bytes.Forget();  // the decode reads the file as it is now, and compares what it meets with this layout
  return DecodePng(bytes, *layout, control);
}

TLoadedPicture loaded(TPictureResult<TDecodedPicture> result) {
  if (!result) return {nullptr, Describe(result.Failure()), {}};
  return {std::move(result->surface), {}, std::move(result->damagedEnd)};
}

TLoadedPicture outOfMemory() {
  try {
    return {nullptr, Describe({.reason = TPictureReason::NoMemoryForLoading}), {}};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace

TPictureBudget TPictureBudget::ForTextures(TSdlSize largestTexture) {
  TPictureBudget budget;
  budget.maxWidth = static_cast<std::uint32_t>(std::max(0, largestTexture.w));
  budget.maxHeight = static_cast<std::uint32_t>(std::max(0, largestTexture.h));
  return budget;
}

std::uint64_t TPictureBudget::MaxFileBytes() const {
  const std::uint64_t raw = maxPixels * 8 + std::min<std::uint64_t>(maxPixels, 1u << 24);  // pixels + row filter bytes
  return raw + raw / 8192 + (std::uint64_t{64} << 20);
}

TPictureResult<> TPictureBudget::Check(std::uint64_t width, std::uint64_t height) const {
  // A side past the decoder's own limit is too large, not damaged.
  const std::uint64_t widest = maxWidth ? std::min<std::uint64_t>(maxWidth, PngLargestSide) : PngLargestSide;
  const std::uint64_t tallest = maxHeight ? std::min<std::uint64_t>(maxHeight, PngLargestSide) : PngLargestSide;
  if (width > widest || height > tallest)
    return TPictureFailure{.reason = TPictureReason::TooLarge, .width = width, .height = height, .limit = widest, .limitHeight = tallest};
  if (width * height > maxPixels)
    return TPictureFailure{.reason = TPictureReason::TooManyPixels, .width = width, .height = height, .limit = maxPixels};
  if (width == 0 || height == 0) return TPictureFailure{.reason = TPictureReason::NoPixels, .width = width, .height = height};
  return TPassed{};
}

std::optional<std::string> TPictureBudget::Refuses(std::uint64_t width, std::uint64_t height) const {
  const auto checked = Check(width, height);
  if (checked) return std::nullopt;
  return Describe(checked.Failure());
}

TLoadedPicture LoadPicture(const char* file, const TPictureBudget& budget, const TDecodeControl& control) {
  try {
    return loaded(load(file, budget, control));
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

TLoadedPicture LoadPicture(std::span<const std::uint8_t> bytes, const TPictureBudget& budget, const TDecodeControl& control) {
  try {
    if (bytes.empty()) return loaded(TPictureFailure{.reason = TPictureReason::Empty});
    TMemorySource source(bytes);
    return loaded(decode(source, budget, control, nullptr));
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

PSdlSurface IMG_Load(const char* file) {
  TLoadedPicture picture = LoadPicture(file);
  if (!picture.surface) ::SDL_SetError("%s", picture.error.c_str());
  return picture.surface.release();
}

const char* IMG_GetError() { return ::SDL_GetError(); }

void SDL_FreeSurface(PSdlSurface surface) { ::SDL_FreeSurface(surface); }

std::optional<std::string> FindPngDamage(std::span<const std::uint8_t> bytes) {
  TMemorySource source(bytes);
  const auto layout = CheckPngChunks(source);
  if (!layout) return Describe(layout.Failure());
  if (layout->damagedEnd) return Describe(*layout->damagedEnd);
  return std::nullopt;
}

}  // namespace sdl
