#include "window_system.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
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

std::atomic<int> errorCount{0};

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
  if (FSet) unsetenv(PlatformVariable);
}

std::string PlatformName() {
  return qApp ? QGuiApplication::platformName().toStdString() : std::string();
}

bool NativeWindowsAreX11() {
  return qApp && qApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr;
}

void SyncWindowSystem() {
  if (auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
    xcb_connection_t* const connection = x11->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
}

bool PlaceNativeChild(std::uintptr_t window, const QRect& geometry, double ratio) {
  auto* const x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || window == 0) return false;
  xcb_connection_t* const connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window);
  // Rounded as Qt rounds a window's geometry in units to pixels.
  const std::int32_t wanted[] = {qRound(geometry.x() * ratio), qRound(geometry.y() * ratio),
                                 std::max(1, qRound(geometry.width() * ratio)), std::max(1, qRound(geometry.height() * ratio))};
  xcb_get_geometry_reply_t* const now = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
  if (!now) return false;
  const bool same = now->x == wanted[0] && now->y == wanted[1] && now->width == wanted[2] && now->height == wanted[3];
  free(now);
  if (same) return false;
  const std::uint32_t values[] = {static_cast<std::uint32_t>(wanted[0]), static_cast<std::uint32_t>(wanted[1]),
                                  static_cast<std::uint32_t>(wanted[2]), static_cast<std::uint32_t>(wanted[3])};
  xcb_configure_window(connection, id,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  SyncWindowSystem();
  return true;
}

void InstallXErrorHandler() { XSetErrorHandler(reportXError); }

int XErrorCount() { return errorCount.load(); }

}  // namespace tk
