/*
 * Steers the toolkit to its xcb platform through the environment, then reaches the X connection
 * the toolkit opened to place, shape, flush and synchronise native windows. The choice has to be
 * made before the application object is constructed, as Qt reads the variable there. Every later
 * call asks the toolkit for its X11 interface anew and does nothing when there is none. X errors
 * are handled separately, by a process-wide handler that logs and counts them.
 */
#include "window_system.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug_output.h"

namespace tk {
namespace {

constexpr const char* PlatformVariable = "QT_QPA_PLATFORM";

// Atomic, as the handler runs on whichever thread is reading from its display when the error
// arrives.
std::atomic<int> errorCount{0};

// Returning lets the program go on after an error; Xlib's default handler would end the process.
// Xlib ignores the value returned.
int reportXError(Display* display, XErrorEvent* event) {
  ++errorCount;
  char text[256] = {};
  XGetErrorText(display, event->error_code, text, sizeof text);
  char line[512];
  std::snprintf(line, sizeof line, "X error: %s (request %d.%d, resource 0x%lx)", text, event->request_code,
                event->minor_code, event->resourceid);
  OutputDebugString(line);
  return 0;
}

// Opens a real connection and closes it again, because a DISPLAY that is set does not prove that a
// server answers.
bool XDisplayReachable() {
  const char* const name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  Display* const display = XOpenDisplay(name);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

bool TPlatformChoice::UserChosePlatform(int argc, char** argv) {
  const char* const chosen = std::getenv(PlatformVariable);
  if (chosen && *chosen) return true;
  // The compared lengths, 10 and 11, include the '=', so an option such as -platformtheme does not
  // count as a choice.
  for (int i = 1; i < argc && argv[i]; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
        std::strncmp(argv[i], "-platform=", 10) == 0 || std::strncmp(argv[i], "--platform=", 11) == 0)
      return true;
  return false;
}

TPlatformChoice::TPlatformChoice(int argc, char** argv) {
  if (UserChosePlatform(argc, argv) || !XDisplayReachable()) return;
  setenv(PlatformVariable, "xcb", 1);
  FSet = true;
}

TPlatformChoice::~TPlatformChoice() {
  // The variable was unset or empty before, so removing it is enough, and programs started later
  // do not inherit the choice.
  if (FSet) unsetenv(PlatformVariable);
}

std::string PlatformName() {
  return qApp ? QGuiApplication::platformName().toStdString() : std::string();
}

namespace {

// Null before the application exists, after it is gone, and on platforms other than X11; the
// functions below rely on this.
QNativeInterface::QX11Application* ToolkitX11() {
  return qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

}  // namespace

bool NativeWindowsAreX11() { return ToolkitX11() != nullptr; }

xcb_connection_t* ToolkitConnection() {
  QNativeInterface::QX11Application* const x11 = ToolkitX11();
  return x11 ? x11->connection() : nullptr;
}

Display* ToolkitDisplay() {
  QNativeInterface::QX11Application* const x11 = ToolkitX11();
  return x11 ? x11->display() : nullptr;
}

void SyncWindowSystem() {
  // The focus itself is of no interest: the server handles a connection's requests in order, so
  // its reply shows that the earlier ones are done.
  if (xcb_connection_t* const connection = ToolkitConnection())
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void PlaceNativeWindow(std::uintptr_t window, const QRect& pixels) {
  Display* const display = ToolkitDisplay();
  if (!display || window == 0) return;
  // X refuses a width or height of zero with an error, so an empty rectangle becomes one pixel in
  // that direction.
  XMoveResizeWindow(display, static_cast<Window>(window), pixels.x(), pixels.y(), static_cast<unsigned>(std::max(1, pixels.width())),
                    static_cast<unsigned>(std::max(1, pixels.height())));
}

void ShapeNativeWindow(std::uintptr_t window, const std::vector<QRect>* rectangles) {
  Display* const display = ToolkitDisplay();
  if (!display || window == 0) return;
  int event = 0, error = 0;
  if (!XShapeQueryExtension(display, &event, &error)) return;
  // Null and empty differ: null removes the shape and the window is a full rectangle again, while
  // an empty list leaves it no visible area at all.
  if (!rectangles) {
    XShapeCombineMask(display, static_cast<Window>(window), ShapeBounding, 0, 0, None, ShapeSet);
  } else {
    std::vector<XRectangle> shape;
    shape.reserve(rectangles->size());
    for (const QRect& r : *rectangles)
      shape.push_back({static_cast<short>(r.x()), static_cast<short>(r.y()), static_cast<unsigned short>(r.width()),
                       static_cast<unsigned short>(r.height())});
    // Unsorted promises the server nothing about the order, so callers may pass the rectangles as
    // they come; overlapping ones are united.
    XShapeCombineRectangles(display, static_cast<Window>(window), ShapeBounding, 0, 0, shape.data(),
                            static_cast<int>(shape.size()), ShapeSet, Unsorted);
  }
}

// Xlib keeps its requests until flushed, XCB the toolkit's own: both go.
void FlushWindowSystem() {
  if (Display* const display = ToolkitDisplay()) XFlush(display);
  if (xcb_connection_t* const connection = ToolkitConnection()) xcb_flush(connection);
}

// Xlib has one handler for the whole process, so errors on its other displays are counted too.
void InstallXErrorHandler() { XSetErrorHandler(reportXError); }

int XErrorCount() { return errorCount.load(); }

}  // namespace tk
