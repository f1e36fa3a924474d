#pragma once
// What the X11 files share: SDL's X connection and what is kept for it, a window's X handles, and
// the one way each thing is handed to SDL (an X event put back on its connection and read at once).
// Only src/binding/x11/ includes this; the rest of the layer sees foreign_window.h.
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../input/sdl_clipboard.h"

namespace sdl::x11 {

// The X connection SDL uses for a wrapped window and the window's X id.
struct TWindowHandles {
  Display* display = nullptr;
  ::Window window = 0;
};

// A key's release kept back until the next key input says whether it is a held key's repeat
// (x11_held_keys.cpp).
struct TKeptRelease {
  SDL_Window* window = nullptr;
  XEvent event{};
  std::uint32_t time = 0;  // the X server's time stamp of the release
};

// A wrapped window whose place, size, stacking and showing are its owner's (x11_window_calls.cpp).
struct TKeptWindow {
  ::Window window = 0;
  SDL_Window* sdl = nullptr;
};

// Everything kept for SDL's X connection. SDL has one at a time; a restarted video sub-system
// opens a new one, which starts with nothing of this. Owned, with SDL's video, by one object of
// the program (x11_connection.cpp), destroyed only after SDL's video quit.
struct TConnection {
  Display* display = nullptr;
  // The one owner of the XInput 2 selection on the root window (x11_xinput2.cpp): whether SDL's
  // own selection was taken back, whether raw events are selected now, and whether the program's
  // SDL code emptied SDL's queue when it last ran (and so reads them).
  bool rawStopped = false;
  bool rawSelected = false;
  bool polling = false;
  // Copies watched on the connection (x11_clipboard.cpp).
  Atom clipboard = None;
  int (*previousAfter)(Display*) = nullptr;
  bool watchingRequests = false;  // the layer's after-function is on the connection
  // The thread that installed it, the UI thread: set before any other thread can draw on a
  // wrapped window, and read by the after-function on every thread (x11_requests.cpp).
  std::thread::id watcher;
  TCopyWatch copies;
  // The last window whose handles were asked for: input asks for every event.
  SDL_Window* handled = nullptr;
  ::Window handledWindow = 0;
  // Events handed while one input is handed over, for SDL to read in one pump (TOnePump).
  bool gathering = false;
  std::vector<XEvent> gathered;
  std::optional<TKeptRelease> keptRelease;
  // Window calls of hosted code on wrapped windows, seen among the requests (x11_window_calls.cpp):
  // the windows, what is told of a call made nothing of, whether the layer's own requests are
  // being made (they pass), whether SDL is being told the truth (its requests pass unseen),
  // whether the last request was made nothing of (one line for all of one call's requests), and
  // a window whose showing was made nothing of (SDL then gives it the focus, which must not go
  // to an unmapped window).
  std::vector<TKeptWindow> kept;
  std::function<void(const std::string&)> ignored;
  int layerRequests = 0;
  bool correcting = false;
  bool ignoring = false;
  ::Window refusedFocus = 0;
  int xinputOpcode = 0;  // the XInput extension's requests (SDL warps the pointer with one)
};


// The state of the connection; a connection other than the one kept starts anew.
TConnection& ConnectionOf(Display* display);
// The state kept, whichever connection it is for (null display: none yet).
TConnection& Connection();

// The layer's own requests on SDL's connection while it lives (showing a wrapped window): they are
// no window calls of hosted code.
class TLayerRequests {
 public:
  TLayerRequests() { ++Connection().layerRequests; }
  ~TLayerRequests() { --Connection().layerRequests; }
  TLayerRequests(const TLayerRequests&) = delete;
  TLayerRequests& operator=(const TLayerRequests&) = delete;
};

// Xlib calls an after-function after every request on SDL's connection; the one installed here
// (x11_requests.cpp, once per connection, keeping one installed before) shows each request to the
// clipboard's watch (SeeCopy, x11_clipboard.cpp) and to the window calls' (SeeWindowCall,
// x11_window_calls.cpp). The request just made is `display->last_req`.
void WatchRequests(TConnection& connection);
// Takes that function off SDL's connection, giving back the one that was there before it; SDL's
// video quits afterwards (x11_connection.cpp).
void StopWatchingRequests(TConnection& connection);
void SeeCopy(Display* display);
void SeeWindowCall(Display* display);
// The window goes: hosted code's calls on it are no longer watched.
void ForgetKept(SDL_Window* window);
// Whether the request Xlib made last still waits in its buffer, where it can be changed before it
// leaves (a full buffer is sent before a request is added, the request just added stays).
bool StillBuffered(const Display* display);

// The handles of a window SDL wraps on X11; false for any other window or video driver. The
// connection's state follows the window's connection.
bool HandlesOf(SDL_Window* window, TWindowHandles& handles);
// The window goes: its handles are no longer kept.
void ForgetHandles(SDL_Window* window);

// An event of `type` for the window, with nothing else filled in.
XEvent Prepared(const TWindowHandles& x, int type);
// The configure notification a window manager sends: the position is on the screen (a sent
// notification's), the size the window's.
XEvent ConfigureNotification(const TWindowHandles& x, int left, int top, int width, int height);

// Asks for XInput 2 raw events on the root window when the program's SDL code reads them, and
// stops asking when it no longer does (x11_xinput2.cpp, the one place that selects them).
void SelectRawInputAsWanted(TConnection& connection);

// SDL reads the event as if it came from the X server, then handles it at once; inside a TOnePump,
// when the pump ends.
void Hand(XEvent& event);

// Every event handed while it lives reaches SDL in the order handed, read in one pump when it
// goes: SDL's pump costs more than anything else of handing one input over.
class TOnePump {
 public:
  TOnePump();
  ~TOnePump() { Pump(); }
  // SDL reads what was handed now; what is handed afterwards reaches it at once.
  void Pump();
  TOnePump(const TOnePump&) = delete;
  TOnePump& operator=(const TOnePump&) = delete;
};

}  // namespace sdl::x11
