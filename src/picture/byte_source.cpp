/*
 * Serves reads by position, copied from a span in memory or fetched with pread through a buffer of
 * one piece. Both Read methods refuse a range that passes the end before they write anything.
 * Small file reads are copied from the buffer, which is refilled from the wanted position when
 * that lies outside it.
 */
#include "byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sdl {

TRead TMemorySource::Read(std::uint64_t at, std::span<std::uint8_t> into) {
  // Compared with what remains after `at`, since a sum could wrap around: 4 bytes from 7 of 10
  // find 3 left and give Short.
  if (at > FBytes.size() || into.size() > FBytes.size() - at) return {TRead::Short};
  std::memcpy(into.data(), FBytes.data() + at, into.size());
  return {};
}

TFileSource::TFileSource(int fd, std::uint64_t size)
    : FFd(fd), FSize(size), FBuffer(std::make_unique_for_overwrite<std::uint8_t[]>(PieceSize)) {}

TRead TFileSource::ReadDirect(std::uint64_t at, std::span<std::uint8_t> into) const {
  while (!into.empty()) {
    const std::size_t piece = std::min(into.size(), PieceSize);
    const ssize_t got = ::pread(FFd, into.data(), piece, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {TRead::Failed, errno};
    if (got == 0) return {TRead::Short};
    into = into.subspan(static_cast<std::size_t>(got));
    at += static_cast<std::uint64_t>(got);
  }
  return {};
}

TRead TFileSource::Read(std::uint64_t at, std::span<std::uint8_t> into) {
  if (at > FSize || into.size() > FSize - at) return {TRead::Short};
  while (!into.empty()) {
    if (at >= FBufferAt && at < FBufferAt + FBuffered) {
      const std::size_t offset = static_cast<std::size_t>(at - FBufferAt);
      const std::size_t count = std::min(into.size(), FBuffered - offset);
      std::memcpy(into.data(), FBuffer.get() + offset, count);
      into = into.subspan(count);
      at += count;
    } else if (into.size() >= PieceSize) {
      return ReadDirect(at, into);
    } else {
      // The next piece from `at`, or what is left of the file.
      const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(PieceSize, FSize - at));
      // Emptied first, because a failed refill may leave the buffer partly overwritten while
      // FBufferAt still names the old place.
      FBuffered = 0;
      if (const TRead read = ReadDirect(at, {FBuffer.get(), piece}); !read) return read;
      FBufferAt = at;
      FBuffered = piece;
    }
  }
  return {};
}

}  // namespace sdl
