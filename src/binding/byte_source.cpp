/*
 * Serves reads by position from a memory span or a file descriptor, both refusing a range that
 * passes the end before copying anything. The file version copies out of a buffer and refills it
 * whenever the position falls outside.
 */
#include "byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sdl {

bool TMemorySource::Read(std::uint64_t at, std::span<std::uint8_t> into) {
  // Testing `at` first keeps the subtraction from wrapping: with 10 bytes, 4 from position 8 fail
  // since only 2 remain.
  if (at > FBytes.size() || into.size() > FBytes.size() - at) return false;
  std::memcpy(into.data(), FBytes.data() + at, into.size());
  return true;
}

bool TFileSource::Read(std::uint64_t at, std::span<std::uint8_t> into) {
  if (at > FSize || into.size() > FSize - at) return false;
  while (!into.empty()) {
    if (at < FBufferAt || at >= FBufferAt + FBuffer.size()) {
      // Refill from `at`: a read of the next buffer's worth, or of a large request at once.
      FBuffer.resize(std::max<std::size_t>(BufferSize, into.size() < BufferSize ? 0 : into.size()));
      std::size_t filled = 0;
      while (filled < FBuffer.size()) {
        const ssize_t got = ::pread(FFd, FBuffer.data() + filled, FBuffer.size() - filled, static_cast<off_t>(at + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
      }
      // Cut to what arrived, so stale bytes are never served; a short refill just makes the loop
      // refill again further on.
      FBuffer.resize(filled);
      FBufferAt = at;
      if (filled == 0) return false;
    }
    const std::size_t offset = static_cast<std::size_t>(at - FBufferAt);
    const std::size_t count = std::min(into.size(), FBuffer.size() - offset);
    std::memcpy(into.data(), FBuffer.data() + offset, count);
    into = into.subspan(count);
    at += count;
  }
  return true;
}

}  // namespace sdl
