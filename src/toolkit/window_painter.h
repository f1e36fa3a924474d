#pragma once
// Puts 0xAARRGGBB pixels onto a native X window through an X connection of its own, so that a
// thread other than the UI thread can show a picture on a control's window while the UI thread is
// busy: the toolkit's and SDL's connections belong to the UI thread. The pixels go through memory
// shared with the X server where it can (a local server): several painters sending whole pictures
// through their sockets at once starve one another. It uses no toolkit and no SDL call after its
// construction; one thread at a time uses it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace tk {

class TServerSharedMemory;

class TWindowPainter {
 public:
  // Connects to the X display of that name; throws std::runtime_error when it cannot.
  explicit TWindowPainter(const std::string& display);
  ~TWindowPainter();
  TWindowPainter(const TWindowPainter&) = delete;
  TWindowPainter& operator=(const TWindowPainter&) = delete;

  // The name of the display the toolkit's windows are on; empty when it does not run on X11.
  // Call on the UI thread.
  static std::string ToolkitDisplayName();

  // Shows `width` x `height` pixels (rows of `pitch` bytes) over the whole window, scaled by the
  // nearest pixel to `targetWidth` x `targetHeight`, and waits until the X server has drawn them,
  // so that whatever another connection draws afterwards lands on top. False when the window
  // cannot take them (gone, or a pixel layout other than 32 bits per pixel).
  bool Put(std::uint32_t window, const std::uint32_t* pixels, int pitch, int width, int height, int targetWidth,
           int targetHeight);

 private:
  bool Prepare(std::uint32_t window);
  void DropEvents();
  void PutThroughSocket(std::uint32_t window, const std::uint32_t* rows, int rowWords, int width, int height);

  xcb_connection_t* FConnection = nullptr;
  std::uint32_t FWindow = 0;  // the window FGc draws on
  std::uint32_t FGc = 0;
  std::uint8_t FDepth = 0;
  std::unique_ptr<TServerSharedMemory> FShared;
  std::vector<std::uint32_t> FScaled;
};

}  // namespace tk
