// Copies seen on SDL's X connection, among the requests the connection's after-function sees
// (x11_requests.cpp).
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

}  // namespace

// SDL takes a selection with XSetSelectionOwner after storing the text, and nothing else in SDL
// owns a selection: that request, seen before SDL's call returns, is a copy.
void SeeCopy(Display* display) {
  TConnection& watch = Connection();
  if (watch.copies.copied) {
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
}

}  // namespace sdl::x11

namespace sdl::window_system {

void WatchCopies(SDL_Window* window, TCopyWatch copies) {
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return;
  x11::TConnection& watch = x11::ConnectionOf(x.display);
  watch.copies = std::move(copies);
  x11::WatchRequests(watch);
  if (watch.clipboard == None) watch.clipboard = XInternAtom(x.display, "CLIPBOARD", False);
}

}  // namespace sdl::window_system
