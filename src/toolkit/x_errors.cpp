/*
 * Replaces Xlib's process-wide error handler with one that counts in an atomic, so the count can
 * be read from any thread.
 */
#include "x_errors.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

#include "debug_output.h"

namespace tk {
namespace {

std::atomic<int> errorCount{0};

int reportXError(Display* display, XErrorEvent* event) {
  ++errorCount;
  char text[256] = {};
  XGetErrorText(display, event->error_code, text, sizeof text);
  char line[512];
  std::snprintf(line, sizeof line, "X error: %s (request %d.%d, resource 0x%lx)", text, event->request_code,
                event->minor_code, event->resourceid);
  OutputDebugString(line);
  // Xlib ignores this value; returning at all is what keeps the process running.
  return 0;
}

}  // namespace

void InstallXErrorHandler() { XSetErrorHandler(reportXError); }

int XErrorCount() { return errorCount.load(); }

}  // namespace tk
