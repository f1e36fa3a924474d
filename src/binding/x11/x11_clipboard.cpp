// Copies seen on SDL's X connection: an Xlib after-function there sees each request SDL makes.
#include <optional>

#include "../foreign_window.h"
#include "x11_connection.h"

#include <X11/Xatom.h>
// The request just made (last_req) and its layout; last, for the macros Xlibint.h defines.
#include <X11/Xlibint.h>
#include <X11/Xproto.h>

namespace sdl::x11 {
namespace {

// Where SDL keeps the text of a selection it owns (its own names, SDL_x11clipboard.c).
TStoredCopy Stored(Display* display, TSelection selection) {
  return {DefaultRootWindow(display),
          selection == TSelection::Clipboard ? "SDL_CUTBUFFER" : "SDL_CUTBUFFER_PRIMARY_SELECTION"};
}

// Whether the request Xlib made last still waits in its buffer, where it can be changed before it
// leaves (a full buffer is sent before a request is added, the request just added stays).
bool StillBuffered(const Display* display) {
  return display->last_req >= display->buffer && display->last_req < display->bufptr;
}

// Xlib calls this after every request on SDL's connection (XSetAfterFunction). SDL takes a selection
// with XSetSelectionOwner after storing the text, and nothing else in SDL owns a selection: that
// request, seen here before SDL's call returns, is a copy.
int AfterRequest(Display* display) {
  TConnection& watch = Connection();
  if (display == watch.display && watch.copies.copied) {
    auto* const request = reinterpret_cast<xSetSelectionOwnerReq*>(display->last_req);
    std::optional<TSelection> selection;
    if (request->reqType == X_SetSelectionOwner && request->window != None) {
      if (request->selection == XA_PRIMARY) selection = TSelection::Primary;
      if (request->selection == watch.clipboard) selection = TSelection::Clipboard;
    }
    if (selection) {
      if (request->time == CurrentTime && watch.copies.timeOf && StillBuffered(display))
        if (const auto time = watch.copies.timeOf(*selection)) request->time = *time;
      // SDL's request must reach the X server before anyone takes the selection from SDL (the
      // round trip's own request comes back here, and is no copy).
      XSync(display, False);
      watch.copies.copied(*selection, Stored(display, *selection));
    }
  }
  return watch.previousAfter ? watch.previousAfter(display) : 0;
}

}  // namespace

void StopWatchingCopies(TConnection& connection) {
  if (!connection.display || connection.clipboard == None) return;
  int (*const current)(Display*) = XSetAfterFunction(connection.display, connection.previousAfter);
  // A function set after this one stays in place.
  if (current != AfterRequest) XSetAfterFunction(connection.display, current);
  connection.clipboard = None;
  connection.previousAfter = nullptr;
}

}  // namespace sdl::x11

namespace sdl::window_system {

void WatchCopies(SDL_Window* window, TCopyWatch copies) {
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return;
  x11::TConnection& watch = x11::ConnectionOf(x.display);
  watch.copies = std::move(copies);
  // Installing again on the same connection keeps the function that was there before.
  int (*const previous)(Display*) = XSetAfterFunction(x.display, x11::AfterRequest);
  if (previous == x11::AfterRequest && watch.clipboard != None) return;
  watch.previousAfter = previous == x11::AfterRequest ? nullptr : previous;
  watch.clipboard = XInternAtom(x.display, "CLIPBOARD", False);
}

}  // namespace sdl::window_system
