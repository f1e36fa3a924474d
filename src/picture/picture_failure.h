#pragma once
// Why a picture is not loaded: one enumerated reason with the figures it needs, and the user's
// text made from it in one place (Describe). Every step of the loader returns a value or one
// of these (TPictureResult).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace sdl {

enum class TPictureReason {
  NoFile,              // no path given
  CannotOpen,          // the system's reason in `error`
  CannotRead,          // the system's reason in `error`; a read failed
  NotRegular,          // a device, pipe or socket
  Empty,
  NotPng,
  FileTooLarge,        // `count` bytes, `limit` at most
  EndsBeforeEnd,       // no IEND chunk
  EndsInChunkHeader,
  ChunkPastEnd,        // chunk `chunk` declares `count` bytes, `limit` remain
  NoHeaderFirst,
  TooManyChunks,       // more than `limit` chunks shown to the decoder, for `width` x `height` in `count` bytes
  TooLarge,            // `width` x `height` over `limit` x `limitHeight`
  TooManyPixels,       // `width` x `height` over `limit` pixels
  NoPixels,            // a width or height of 0
  TooLittleData,       // `count` bytes of image data cannot hold `width` x `height`
  Damaged,             // libpng's own words in `detail`
  Changed,             // the file swapped, shorter, or other than checked when decoded
  EndsEarly,           // a read ended before the size the system gave: the loader tells Changed from SizeNotTheFiles
  SizeNotTheFiles,     // the file holds other than the `count` bytes the system reports for it
  Cancelled,
  NoMemoryForDecoder,  // the decoder's own structures
  NoMemoryForDecoding, // libpng's or zlib's working memory
  NoMemoryForPicture,  // the `width` x `height` surface
  NoMemoryForLoading,
};

struct TPictureFailure {
  TPictureReason reason = TPictureReason::Damaged;
  std::string file;    // the path, where the text names it
  std::string detail;  // a chunk name or libpng's message
  int error = 0;       // errno
  std::uint64_t width = 0, height = 0, count = 0, limit = 0, limitHeight = 0;
};

// The text a user reads for a failure.
std::string Describe(const TPictureFailure& failure);

// Nothing to hand on but success.
struct TPassed {};

// A value, or the reason there is none.
template <class T = TPassed>
class TPictureResult {
 public:
  TPictureResult(T value) : FValue(std::in_place_index<0>, std::move(value)) {}
  TPictureResult(TPictureFailure failure) : FValue(std::in_place_index<1>, std::move(failure)) {}
  explicit operator bool() const { return FValue.index() == 0; }
  T& operator*() { return std::get<0>(FValue); }
  const T& operator*() const { return std::get<0>(FValue); }
  T* operator->() { return &std::get<0>(FValue); }
  const T* operator->() const { return &std::get<0>(FValue); }
  const TPictureFailure& Failure() const { return std::get<1>(FValue); }
  TPictureFailure& Failure() { return std::get<1>(FValue); }

 private:
  std::variant<T, TPictureFailure> FValue;
};

}  // namespace sdl
