#pragma once
// A block of memory shared with the X server (the MIT-SHM extension), through which an image goes
// to a window without passing through the connection's socket: the server copies it from the
// block. It only grows, so that a picture of the same size or smaller reuses it without a new
// attach (and the pages the server has already touched). Used by one thread with its connection.
#include <cstddef>
#include <cstdint>

struct xcb_connection_t;

namespace tk {

class TServerSharedMemory {
 public:
  explicit TServerSharedMemory(xcb_connection_t* connection);
  ~TServerSharedMemory();
  TServerSharedMemory(const TServerSharedMemory&) = delete;
  TServerSharedMemory& operator=(const TServerSharedMemory&) = delete;

  // Memory of at least `bytes` the server can read, or null when the server cannot share memory
  // with this process (another machine's server, no extension): then never again.
  std::uint8_t* Reserve(std::size_t bytes);
  // The server's name for the block Reserve returned. The caller waits for the server after each
  // image it sends from the block, before it writes the block again or reserves a larger one.
  std::uint32_t Segment() const { return FSegment; }

 private:
  void Release();

  xcb_connection_t* FConnection;
  bool FRefused = false;
  std::uint32_t FSegment = 0;
  std::uint8_t* FMemory = nullptr;
  std::size_t FBytes = 0;
};

}  // namespace tk
