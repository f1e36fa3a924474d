#pragma once
// Bytes read by position, from memory or from an open file, so that a picture file is checked
// and decoded without ever being held whole in memory.
#include <cstdint>
#include <span>
#include <vector>

namespace sdl {

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills `into` with the bytes from `at` on; false when they are not all there or unreadable.
  virtual bool Read(std::uint64_t at, std::span<std::uint8_t> into) = 0;
};

class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
  std::uint64_t Size() const override { return FBytes.size(); }
  bool Read(std::uint64_t at, std::span<std::uint8_t> into) override;

 private:
  std::span<const std::uint8_t> FBytes;
};

// A regular file of known size, read through a buffer so that sequential small reads cost no
// system call each. The descriptor stays the caller's.
class TFileSource final : public TByteSource {
 public:
  TFileSource(int fd, std::uint64_t size) : FFd(fd), FSize(size) {}
  std::uint64_t Size() const override { return FSize; }
  bool Read(std::uint64_t at, std::span<std::uint8_t> into) override;

 private:
  static constexpr std::size_t BufferSize = 1 << 16;
  int FFd;
  std::uint64_t FSize;
  std::vector<std::uint8_t> FBuffer;
  std::uint64_t FBufferAt = 0;
};

}  // namespace sdl
