// Window calls hosted code makes on a wrapped window, seen as the requests SDL's X11 code makes
// for them on SDL's connection: a wrapped window's place, size, stacking and showing are its
// owner's (the toolkit's, which follows the X server's configure notifications and would move its
// widget along), so those requests leave as nothing and SDL is told the truth again.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "../foreign_window.h"
#include "x11_connection.h"

// The request just made (last_req) and the layouts of the requests; last, for Xlibint.h's macros.
#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#include <X11/extensions/XI2proto.h>

namespace sdl::x11 {
namespace {

const TKeptWindow* Kept(const TConnection& connection, ::Window window) {
  const auto found = std::ranges::find(connection.kept, window, &TKeptWindow::window);
  return found == connection.kept.end() ? nullptr : &*found;
}

// The request leaves as a NoOperation, which the X server takes at any length: Xlib's count of
// requests stays right.
void MakeNothingOf(xReq* request) { request->reqType = X_NoOperation; }

// Where the X server has the window: its place on the screen and its size.
struct TPlace {
  int left = 0, top = 0, width = 0, height = 0;
};
std::optional<TPlace> RealPlace(Display* display, ::Window window) {
  TPlace place;
  ::Window child = 0, root = 0;
  int inParentX = 0, inParentY = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.left, &place.top, &child) ||
      !XGetGeometry(display, window, &root, &inParentX, &inParentY, &width, &height, &border, &depth))
    return std::nullopt;
  place.width = static_cast<int>(width);
  place.height = static_cast<int>(height);
  return place;
}

// SDL keeps the window's place and size as its caller gave them and compares a configure
// notification with the last one it read, not with what it keeps: it is handed what it believes
// now (nothing to report against what it keeps) and then the X server's place and size, which it
// reports as a move or a new size and keeps. Read at once, inside SDL's call, so that SDL sees
// the window where it is and stops waiting for the move it asked for.
void TellPlace(Display* display, const TKeptWindow& kept, const TPlace& real) {
  const TWindowHandles x{display, kept.window};
  TPlace believed;
  ::SDL_GetWindowPosition(kept.sdl, &believed.left, &believed.top);
  ::SDL_GetWindowSize(kept.sdl, &believed.width, &believed.height);
  if (believed.left == real.left && believed.top == real.top && believed.width == real.width && believed.height == real.height)
    return;
  XEvent truth = ConfigureNotification(x, real.left, real.top, real.width, real.height);
  XEvent before = ConfigureNotification(x, believed.left, believed.top, believed.width, believed.height);
  XPutBackEvent(display, &truth);
  XPutBackEvent(display, &before);
  ::SDL_PumpEvents();
}

// SDL's window flags follow showing and hiding as it asked, after the request: the notification
// of what the toolkit keeps is put back for its next pump.
void TellShowing(Display* display, const TKeptWindow& kept, int type) {
  XEvent event = Prepared({display, kept.window}, type);
  event.xmap.event = kept.window;  // the same place in an UnmapNotify
  XPutBackEvent(display, &event);
}

// SDL puts the pointer back where it is when a window leaves full screen (also when it is hidden
// while full screen, as the toolkit unmaps it): moving the pointer to where it is changes
// nothing, and XWayland's server crashes on a warp into a window that is going from the screen.
bool WarpsInPlace(const TKeptWindow& kept, int x, int y) {
  int atX = 0, atY = 0;
  ::SDL_GetMouseState(&atX, &atY);
  return ::SDL_GetMouseFocus() == kept.sdl && atX == x && atY == y;
}

// The pointer warped into a wrapped window: the X server tells the toolkit, whose connection has
// the window's pointer events, and SDL would hear of it only once the toolkit's loop handed it
// over. SDL's next pump reads the motion (and the entering, when the pointer was not in the
// window for SDL), as from the X server for its own window; the toolkit's later delivery of the
// same place changes nothing in SDL (it drops motion to where the pointer already is).
void TellWarp(Display* display, const TKeptWindow& kept, int x, int y) {
  int left = 0, top = 0;
  ::SDL_GetWindowPosition(kept.sdl, &left, &top);
  const auto placed = [&](int type) {
    XEvent event = Prepared({display, kept.window}, type);
    XMotionEvent& at = event.xmotion;  // crossing events lay out the pointer's place alike
    at.root = DefaultRootWindow(display);
    at.x = x;
    at.y = y;
    at.x_root = left + x;
    at.y_root = top + y;
    at.same_screen = True;
    return event;
  };
  // Put back last first.
  if (::SDL_GetMouseFocus() != kept.sdl) {
    XEvent enter = placed(EnterNotify);
    enter.xcrossing.mode = NotifyNormal;
    enter.xcrossing.detail = NotifyNonlinear;
    XPutBackEvent(display, &enter);
  }
  XEvent motion = placed(MotionNotify);
  XPutBackEvent(display, &motion);
}

// One line for all the requests of one call (SDL_SetWindowSize makes three).
void Report(TConnection& connection, bool inCall, const std::string& call) {
  connection.ignoring = true;
  if (!inCall && connection.ignored) connection.ignored(call);
}

// A configure request of a wrapped window: a move, a new size, a new border or stacking.
void SeeConfigure(Display* display, TConnection& connection, bool inCall) {
  auto* const request = reinterpret_cast<xConfigureWindowReq*>(display->last_req);
  const TKeptWindow* const kept = Kept(connection, request->window);
  if (!kept) return;
  // The values follow the request in the order of the mask's bits; read before anything is sent.
  const unsigned mask = request->mask;
  const auto* const values = reinterpret_cast<const CARD32*>(request + 1);
  const auto value = [&](unsigned bit) -> std::optional<int> {
    if ((mask & bit) == 0) return std::nullopt;
    return static_cast<int>(static_cast<INT32>(values[__builtin_popcount(mask & (bit - 1))]));
  };
  const auto x = value(CWX), y = value(CWY), width = value(CWWidth), height = value(CWHeight);
  MakeNothingOf(reinterpret_cast<xReq*>(request));
  // Stacking alone (SDL_RaiseWindow, and SDL's grab of the pointer, which raises the window): the
  // widget's stacking among its siblings stays, and the window's shape already shows what of it
  // is uncovered.
  connection.ignoring = inCall;
  if (!x && !y && !width && !height) return;
  connection.correcting = true;
  if (const auto real = RealPlace(display, kept->window)) {
    // SDL also asks for the place and size it believes the window has (after SDL_SetWindowBordered,
    // SDL_SetWindowResizable): nothing of the call was refused then.
    const auto differs = [](std::optional<int> asked, int is) { return asked && *asked != is; };
    const auto pair = [](std::optional<int> a, std::optional<int> b) {
      return "(" + std::to_string(a.value_or(0)) + ", " + std::to_string(b.value_or(0)) + ")";
    };
    if (differs(width, real->width) || differs(height, real->height))
      Report(connection, inCall, "SDL_SetWindowSize" + pair(width, height));
    else if (differs(x, real->left) || differs(y, real->top))
      Report(connection, inCall, "SDL_SetWindowPosition" + pair(x, y));
    TellPlace(display, *kept, *real);
  }
  connection.correcting = false;
}

}  // namespace

void ForgetKept(SDL_Window* window) {
  std::erase_if(Connection().kept, [window](const TKeptWindow& kept) { return kept.sdl == window; });
}

void SeeWindowCall(Display* display) {
  TConnection& connection = Connection();
  const bool inCall = std::exchange(connection.ignoring, false);
  if (connection.layerRequests > 0 || connection.kept.empty() || !StillBuffered(display)) return;
  auto* const request = reinterpret_cast<xReq*>(display->last_req);
  switch (request->reqType) {
    case X_ConfigureWindow: SeeConfigure(display, connection, inCall); break;
    case X_MapWindow:
    case X_UnmapWindow: {
      const TKeptWindow* const kept = Kept(connection, reinterpret_cast<xResourceReq*>(request)->id);
      if (!kept) break;
      const bool map = request->reqType == X_MapWindow;
      MakeNothingOf(request);
      Report(connection, inCall, map ? "SDL_ShowWindow" : "SDL_HideWindow");
      // SDL gives a window it showed the focus when no window manager runs.
      connection.refusedFocus = map ? kept->window : 0;
      TellShowing(display, *kept, map ? UnmapNotify : MapNotify);
      break;
    }
    case X_SetInputFocus:
      if (reinterpret_cast<xSetInputFocusReq*>(request)->focus == connection.refusedFocus && connection.refusedFocus != 0) {
        MakeNothingOf(request);
        connection.refusedFocus = 0;
        connection.ignoring = inCall;
      }
      break;
    case X_WarpPointer: {
      const auto* const warp = reinterpret_cast<const xWarpPointerReq*>(request);
      const TKeptWindow* const kept = Kept(connection, warp->dstWid);
      if (kept && WarpsInPlace(*kept, warp->dstX, warp->dstY))
        MakeNothingOf(request);
      else if (kept)
        TellWarp(display, *kept, warp->dstX, warp->dstY);
      break;
    }
    default:
      if (connection.xinputOpcode != 0 && request->reqType == connection.xinputOpcode && request->data == X_XIWarpPointer) {
        const auto* const warp = reinterpret_cast<const xXIWarpPointerReq*>(request);
        // Positions in 16.16 fixed point.
        const int x = static_cast<int>(warp->dst_x) >> 16, y = static_cast<int>(warp->dst_y) >> 16;
        const TKeptWindow* const kept = Kept(connection, warp->dst_win);
        if (kept && WarpsInPlace(*kept, x, y))
          MakeNothingOf(request);
        else if (kept)
          TellWarp(display, *kept, x, y);
      }
      break;
  }
}

}  // namespace sdl::x11

namespace sdl::window_system {

void KeepPlace(SDL_Window* window, std::function<void(const std::string&)> ignored) {
  // A window SDL wraps anew may take the place in memory of one hosted code destroyed.
  x11::ForgetHandles(nullptr);
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return;
  x11::TConnection& connection = x11::ConnectionOf(x.display);
  x11::WatchRequests(connection);
  connection.ignored = std::move(ignored);
  // The native window wrapped again after hosted code destroyed its SDL window.
  std::erase_if(connection.kept, [&](const x11::TKeptWindow& kept) { return kept.window == x.window; });
  connection.kept.push_back({x.window, window});
}

}  // namespace sdl::window_system
