#include "x11_connection.h"

#include <SDL_syswm.h>

#include <memory>

#include "../foreign_window.h"

namespace sdl::x11 {
namespace {

// SDL's video, what is kept for its connection and the layer's records of its windows (the
// tenant), the program's one owner of all three. Its stop is written out in the order SDL's
// shutdown needs: SDL's XCloseDisplay makes requests, which reach the watch on copies while it is
// installed, so the watch goes first; the records are emptied while SDL still has the windows they
// are kept for; the connection's state goes last. The tenant itself lives until the program ends
// (a restarted video starts with no records but goes on with its texture ids).
class TVideo {
 public:
  TVideo() = default;
  ~TVideo() {
    Stop();
    FTenant.reset();
  }
  TVideo(const TVideo&) = delete;
  TVideo& operator=(const TVideo&) = delete;

  int Start() {
    const int result = ::SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (result == 0) Connection();
    return result;
  }
  void Stop() {
    if (::SDL_WasInit(SDL_INIT_VIDEO) != 0) {
      if (FConnection) StopWatchingRequests(*FConnection);
      if (FTenant) FTenant->BeforeVideoQuits();
      ::SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    FConnection.reset();
  }
  TConnection& Connection() {
    if (!FConnection) FConnection = std::make_unique<TConnection>();
    return *FConnection;
  }
  window_system::TVideoTenant* Tenant() const { return FTenant.get(); }
  window_system::TVideoTenant& Hold(std::unique_ptr<window_system::TVideoTenant> tenant) {
    FTenant = std::move(tenant);
    return *FTenant;
  }

 private:
  std::unique_ptr<window_system::TVideoTenant> FTenant;
  std::unique_ptr<TConnection> FConnection;
};

// Made at the first start of SDL's video (or the first use of its connection), so it ends before
// anything made earlier, and stops SDL's video when the program ends.
TVideo& Video() {
  static TVideo video;
  return video;
}

}  // namespace

TConnection& Connection() { return Video().Connection(); }

TConnection& ConnectionOf(Display* display) {
  TConnection& connection = Connection();
  if (connection.display != display) connection = TConnection{display};
  return connection;
}

// Asking SDL for a window's handles (SDL_GetWindowWMInfo) costs more than handing it a pointer
// motion: the last window asked for is kept until it goes or another window is wrapped.
bool HandlesOf(SDL_Window* window, TWindowHandles& handles) {
  if (!window) return false;
  TConnection& kept = Connection();
  if (window == kept.handled) [[likely]] {
    handles = {kept.display, kept.handledWindow};
    return true;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!::SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  handles = {info.info.x11.display, info.info.x11.window};
  TConnection& connection = ConnectionOf(handles.display);
  connection.handled = window;
  connection.handledWindow = handles.window;
  return true;
}

void ForgetHandles(SDL_Window* window) {
  TConnection& connection = Connection();
  if (window == nullptr || window == connection.handled) {
    connection.handled = nullptr;
    connection.handledWindow = 0;
  }
}

XEvent Prepared(const TWindowHandles& x, int type) {
  XEvent event{};
  event.xany.type = type;
  event.xany.display = x.display;
  event.xany.window = x.window;
  return event;
}

XEvent ConfigureNotification(const TWindowHandles& x, int left, int top, int width, int height) {
  XEvent event = Prepared(x, ConfigureNotify);
  event.xconfigure.send_event = True;
  event.xconfigure.event = x.window;
  event.xconfigure.x = left;
  event.xconfigure.y = top;
  event.xconfigure.width = width;
  event.xconfigure.height = height;
  return event;
}

void Hand(XEvent& event) {
  TConnection& connection = Connection();
  if (connection.gathering) {
    connection.gathered.push_back(event);
    return;
  }
  XPutBackEvent(event.xany.display, &event);
  ::SDL_PumpEvents();
}

TOnePump::TOnePump() { Connection().gathering = true; }

// Put back last first: the first handed is read first.
void TOnePump::Pump() {
  TConnection& connection = Connection();
  connection.gathering = false;
  if (connection.gathered.empty()) return;
  for (auto event = connection.gathered.rbegin(); event != connection.gathered.rend(); ++event)
    XPutBackEvent(event->xany.display, &*event);
  connection.gathered.clear();
  ::SDL_PumpEvents();
}

}  // namespace sdl::x11

namespace sdl::window_system {

int StartVideo() { return x11::Video().Start(); }
void StopVideo() { x11::Video().Stop(); }
TVideoTenant* VideoTenant() { return x11::Video().Tenant(); }
TVideoTenant& HoldVideoTenant(std::unique_ptr<TVideoTenant> tenant) { return x11::Video().Hold(std::move(tenant)); }

}  // namespace sdl::window_system
