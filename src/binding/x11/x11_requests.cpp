// The one after-function on SDL's X connection: Xlib calls it after every request SDL (or the
// layer) makes there, while the request still waits in Xlib's buffer, and it shows the request to
// each watch of the layer.
#include "x11_connection.h"

#include <thread>

// The request just made (last_req); last, for the macros Xlibint.h defines.
#include <X11/Xlibint.h>

namespace sdl::x11 {
namespace {

int AfterRequest(Display* display) {
  TConnection& watch = Connection();
  // Hosted code may draw with OpenGL on a thread of its own, whose requests (a swap, the window's
  // attributes) go through here too: the watches and their state are the UI thread's, and
  // nothing hosted code does from another thread is a copy or a window call they follow.
  if (std::this_thread::get_id() != watch.watcher) return watch.previousAfter ? watch.previousAfter(display) : 0;
  // While SDL is told the truth about a window, what it asks of the X server is its own reading.
  if (display == watch.display && !watch.correcting) {
    SeeCopy(display);
    SeeWindowCall(display);
  }
  return watch.previousAfter ? watch.previousAfter(display) : 0;
}

}  // namespace

bool StillBuffered(const Display* display) {
  return display->last_req >= display->buffer && display->last_req < display->bufptr;
}

void WatchRequests(TConnection& connection) {
  Display* const display = connection.display;
  // Installing again on the same connection keeps the function that was there before.
  int (*const previous)(Display*) = XSetAfterFunction(display, AfterRequest);
  if (previous == AfterRequest) return;
  connection.previousAfter = previous;
  connection.watcher = std::this_thread::get_id();
  connection.watchingRequests = true;
  int event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &connection.xinputOpcode, &event, &error)) connection.xinputOpcode = 0;
}

void StopWatchingRequests(TConnection& connection) {
  if (!connection.display || !connection.watchingRequests) return;
  int (*const current)(Display*) = XSetAfterFunction(connection.display, connection.previousAfter);
  // A function set after this one stays in place.
  if (current != AfterRequest) XSetAfterFunction(connection.display, current);
  connection.watchingRequests = false;
  connection.previousAfter = nullptr;
}

}  // namespace sdl::x11
