/*
 * Turns a picture failure into one line of text for the user. The reason picks the sentence, and
 * the figures, path and detail stored with it fill the gaps, so whoever reports a failure must set
 * the fields its sentence uses. A field left out is not noticed here: it shows as 0 or as an empty
 * piece of text.
 */
#include "picture_failure.h"

#include <cmath>
#include <string.h>

namespace sdl {
namespace {

// " (S x S)" when `pixels` is a square's, which is easier to picture than the count alone.
std::string asSquare(std::uint64_t pixels) {
  // A double holds every whole number only up to 2^53, so the root can come out slightly off; the
  // loops step it to the side whose square is the largest not above `pixels`.
  std::uint64_t side = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(pixels)));
  while (side * side > pixels) --side;
  while ((side + 1) * (side + 1) <= pixels) ++side;
  // 16777216 gives " (4096 x 4096)"; 10 gives side 3, whose square is 9, and so no text.
  if (side == 0 || side * side != pixels) return "";
  return " (" + std::to_string(side) + " x " + std::to_string(side) + ")";
}

// The system's words for an errno; safe on any thread, unlike strerror.
std::string systemText(int error) {
  char buffer[256] = {};
  // The text may lie in `buffer`, which ends with this call; the returned string is a copy made
  // before that.
  return ::strerror_r(error, buffer, sizeof buffer);  // the GNU form: the text, in `buffer` or static
}

}  // namespace

std::string Describe(const TPictureFailure& f) {
  using std::to_string;
  // Made ahead of the switch because several reasons share it; for the others width and height may
  // be 0 and the words go unused.
  const std::string picture = "the picture is " + to_string(f.width) + " x " + to_string(f.height) + " pixels";
  switch (f.reason) {
    case TPictureReason::NoFile: return "Parameter 'file' is invalid";
    case TPictureReason::CannotOpen: return "Couldn't open " + f.file + ": " + systemText(f.error);
    case TPictureReason::CannotRead:
      return "Couldn't read " + (f.file.empty() ? std::string("the file") : f.file) + ": " + systemText(f.error);
    case TPictureReason::NotRegular: return "Couldn't read " + f.file + ": not a regular file (a device, pipe or socket)";
    case TPictureReason::Empty: return f.file.empty() ? "the file is empty" : f.file + " is empty";
    case TPictureReason::NotPng: return "the file is not a PNG picture; this program reads PNG pictures only";
    case TPictureReason::FileTooLarge:
      return "the file has " + to_string(f.count) + " bytes, more than any picture this program draws (" +
             to_string(f.limit) + " bytes)";
    case TPictureReason::EndsBeforeEnd: return "PNG file ends before its IEND chunk";
    case TPictureReason::EndsInChunkHeader: return "PNG file ends inside a chunk header";
    case TPictureReason::ChunkPastEnd:
      // Here `limit` is what remains in the file, not a maximum: a chunk declaring 500 bytes with
      // 120 left puts 500 in `count` and 120 in `limit`.
      return "PNG chunk " + f.detail + " declares " + to_string(f.count) + " bytes but only " + to_string(f.limit) +
             " remain in the file";
    case TPictureReason::NoHeaderFirst: return "PNG file does not start with its IHDR chunk";
    // Files with too many chunks are not damaged: each chunk costs the decoder work, and a real file
    // never comes near these counts.
    case TPictureReason::TooManyChunks:
      // `limit` counts chunks while `count` is in bytes.
      return "the PNG file has more than " + to_string(f.limit) +
             " chunks of picture data (IDAT and the like), more than this program reads for a picture of " + to_string(f.width) + " x " + to_string(f.height) + " pixels in " + to_string(f.count) + " bytes";
    case TPictureReason::TooLarge:
      return picture + "; the largest this program draws is " + to_string(f.limit) + " x " + to_string(f.limitHeight);
    case TPictureReason::TooManyPixels:
      return picture + "; the largest this program draws has " + to_string(f.limit) + " pixels" + asSquare(f.limit);
    case TPictureReason::NoPixels: return "PNG file is damaged: " + picture;
    case TPictureReason::TooLittleData:
      return "PNG file is damaged: its image data of " + to_string(f.count) + " bytes cannot hold the " +
             to_string(f.width) + " x " + to_string(f.height) + " pixels its header declares";
    case TPictureReason::Damaged: return "PNG file is damaged: " + f.detail;
    case TPictureReason::Changed:
    // A read that ended early gets the same words as a changed file; a loader that finds the
    // reported size wrong has to set SizeNotTheFiles instead to get the other text.
    case TPictureReason::EndsEarly: return "the file changed while it was being read";
    case TPictureReason::SizeNotTheFiles:
      return "Couldn't read " + f.file + ": the size the system reports for it (" + to_string(f.count) +
             " bytes) is not the file's (a file the system makes as it is read, as in /proc and /sys)";
    case TPictureReason::Cancelled: return "the load was cancelled";
    case TPictureReason::NoMemoryForDecoder: return "not enough memory for the PNG decoder";
    case TPictureReason::NoMemoryForDecoding: return "not enough memory for decoding the PNG file";
    case TPictureReason::NoMemoryForPicture:
      return "not enough memory for the picture of " + to_string(f.width) + " x " + to_string(f.height) + " pixels";
    case TPictureReason::NoMemoryForLoading: return "not enough memory for loading the picture";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so that a compiler
  // can warn when a new reason lacks its text.
  return "the picture cannot be loaded";
}

}  // namespace sdl
