#pragma once
// Bytes read by position, from memory or from an open file, so that a picture file is checked
// and decoded without ever being held whole in memory.
#include <cstdint>
#include <memory>
#include <span>

namespace sdl {

// What a read gave: every byte asked for, fewer because the bytes end first, or the system's
// error.
struct TRead {
  enum TStatus { Done, Short, Failed };
  TStatus status = Done;
  int error = 0;  // errno, when Failed
  explicit operator bool() const { return status == Done; }
};

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills `into` with the bytes from `at` on.
  virtual TRead Read(std::uint64_t at, std::span<std::uint8_t> into) = 0;
  // Forgets what was read before, so that the next reads see the bytes as they are now.
  virtual void Forget() {}
};

class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
  std::uint64_t Size() const override { return FBytes.size(); }
  TRead Read(std::uint64_t at, std::span<std::uint8_t> into) override;

 private:
  std::span<const std::uint8_t> FBytes;
};

// A regular file of known size, read through a buffer of one piece so that sequential small
// reads cost no system call each. The buffer never grows: a read larger than a piece goes
// straight into the caller's memory, a piece at a time. The descriptor stays the caller's. A
// file that has become shorter than `size` reads Short.
class TFileSource final : public TByteSource {
 public:
  static constexpr std::size_t PieceSize = 1 << 16;
  TFileSource(int fd, std::uint64_t size);
  std::uint64_t Size() const override { return FSize; }
  TRead Read(std::uint64_t at, std::span<std::uint8_t> into) override;
  void Forget() override { FBuffered = 0; }

 private:
  // Fills `into` from `at` with as many system calls as it takes.
  TRead ReadDirect(std::uint64_t at, std::span<std::uint8_t> into) const;

  int FFd;
  std::uint64_t FSize;
  std::unique_ptr<std::uint8_t[]> FBuffer;
  std::size_t FBuffered = 0;  // bytes of the file from FBufferAt on
  std::uint64_t FBufferAt = 0;
};

}  // namespace sdl
