#include "window_painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "server_shared_memory.h"

#include "window_system.h"
// After the toolkit's headers, whose names Xlib's macros would replace.
#include <X11/Xlib.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace tk {

TWindowPainter::TWindowPainter(const std::string& display) {
  FConnection = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(FConnection)) {
    xcb_disconnect(FConnection);
    throw std::runtime_error("cannot connect to the X display \"" + display + "\" to paint on a window");
  }
  FShared = std::make_unique<TServerSharedMemory>(FConnection);
}

TWindowPainter::~TWindowPainter() {
  FShared.reset();
  if (FGc != 0) xcb_free_gc(FConnection, FGc);
  xcb_disconnect(FConnection);
}

std::string TWindowPainter::ToolkitDisplayName() {
  ::Display* const display = ToolkitDisplay();
  return display ? DisplayString(display) : "";
}

// Errors come as events on this connection (a window gone between two puts): nobody reads them
// but this painter, which has nothing to do about them.
void TWindowPainter::DropEvents() {
  while (xcb_generic_event_t* const event = xcb_poll_for_event(FConnection)) std::free(event);
}

// A window's depth and a graphics context on it, made once per window.
bool TWindowPainter::Prepare(std::uint32_t window) {
  if (window == FWindow && FGc != 0) return true;
  if (FGc != 0) xcb_free_gc(FConnection, FGc);
  FGc = 0;
  FWindow = 0;
  xcb_get_geometry_reply_t* const geometry = xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, window), nullptr);
  if (!geometry) return false;
  FDepth = geometry->depth;
  std::free(geometry);
  // The pixels go as they are: 32 bits per pixel at the window's depth, as on every TrueColor
  // screen of 24 or 32 bits.
  const xcb_setup_t* const setup = xcb_get_setup(FConnection);
  bool thirtyTwoBits = false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
    if (formats.data->depth == FDepth) thirtyTwoBits = formats.data->bits_per_pixel == 32;
  if (!thirtyTwoBits || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  FGc = xcb_generate_id(FConnection);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(FConnection, FGc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  FWindow = window;
  return true;
}

namespace {

// `width` x `height` pixels (rows `pitch` bytes apart) into `to`, rows `targetWidth` pixels apart,
// scaled by the nearest pixel to `targetWidth` x `targetHeight`.
void CopyScaled(const std::uint32_t* pixels, int pitch, int width, int height, std::uint32_t* to, int targetWidth,
                int targetHeight) {
  const int rowWords = pitch / 4;
  for (int y = 0; y < targetHeight; ++y) {
    const std::uint32_t* const from = pixels + static_cast<std::ptrdiff_t>(y * height / targetHeight) * rowWords;
    std::uint32_t* const row = to + static_cast<std::ptrdiff_t>(y) * targetWidth;
    if (width == targetWidth)
      std::memcpy(row, from, static_cast<std::size_t>(width) * 4);
    else
      for (int x = 0; x < targetWidth; ++x) row[x] = from[x * width / targetWidth];
  }
}

}  // namespace

bool TWindowPainter::Put(std::uint32_t window, const std::uint32_t* pixels, int pitch, int width, int height,
                         int targetWidth, int targetHeight) {
  DropEvents();
  if (!pixels || width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0 || !Prepare(window)) return false;
  const std::size_t bytes = static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight) * 4;
  if (std::uint8_t* const shared = FShared->Reserve(bytes)) {
    CopyScaled(pixels, pitch, width, height, reinterpret_cast<std::uint32_t*>(shared), targetWidth, targetHeight);
    xcb_shm_put_image(FConnection, window, FGc, static_cast<std::uint16_t>(targetWidth),
                      static_cast<std::uint16_t>(targetHeight), 0, 0, static_cast<std::uint16_t>(targetWidth),
                      static_cast<std::uint16_t>(targetHeight), 0, 0, FDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      FShared->Segment(), 0);
  } else if (width == targetWidth && height == targetHeight) {
    PutThroughSocket(window, pixels, pitch / 4, targetWidth, targetHeight);
  } else {
    FScaled.resize(bytes / 4);
    CopyScaled(pixels, pitch, width, height, FScaled.data(), targetWidth, targetHeight);
    PutThroughSocket(window, FScaled.data(), targetWidth, targetWidth, targetHeight);
  }
  // A round trip: the server has drawn everything above when it answers (and is done reading the
  // shared memory, which the next picture overwrites).
  std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  return !xcb_connection_has_error(FConnection);
}

void TWindowPainter::PutThroughSocket(std::uint32_t window, const std::uint32_t* rows, int rowWords, int width,
                                      int height) {
  // One request carries as many whole rows as the server takes (BIG-REQUESTS raises the limit).
  const std::size_t requestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(FConnection)) * 4;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  const int rowsPerRequest = std::max(1, static_cast<int>((requestBytes - 64) / rowBytes));
  for (int y = 0; y < height; y += rowsPerRequest) {
    const int count = std::min(rowsPerRequest, height - y);
    if (rowWords != width) {
      // Rows with padding go one by one.
      for (int row = y; row < y + count; ++row)
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, FGc, static_cast<std::uint16_t>(width), 1, 0,
                      static_cast<std::int16_t>(row), 0, FDepth, static_cast<std::uint32_t>(rowBytes),
                      reinterpret_cast<const std::uint8_t*>(rows + static_cast<std::ptrdiff_t>(row) * rowWords));
      continue;
    }
    xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, FGc, static_cast<std::uint16_t>(width),
                  static_cast<std::uint16_t>(count), 0, static_cast<std::int16_t>(y), 0, FDepth,
                  static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(count)),
                  reinterpret_cast<const std::uint8_t*>(rows + static_cast<std::ptrdiff_t>(y) * rowWords));
  }
}

}  // namespace tk
