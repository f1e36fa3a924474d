// Copies seen on SDL's X connection: an Xlib after-function there sees each request SDL makes.
#include <climits>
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
std::string KeptText(Display* display, TSelection selection) {
  const Atom kept =
      XInternAtom(display, selection == TSelection::Clipboard ? "SDL_CUTBUFFER" : "SDL_CUTBUFFER_PRIMARY_SELECTION", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, DefaultRootWindow(display), kept, 0, INT_MAX / 4, False, utf8, &type, &format, &items,
                         &after, &data) == Success &&
      type == utf8 && format == 8 && data)
    text.assign(reinterpret_cast<const char*>(data), items);
  if (data) XFree(data);
  return text;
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
  if (display == watch.display && !watch.readingCopy && watch.copies.copied) {
    auto* const request = reinterpret_cast<xSetSelectionOwnerReq*>(display->last_req);
    std::optional<TSelection> selection;
    if (request->reqType == X_SetSelectionOwner && request->window != None) {
      if (request->selection == XA_PRIMARY) selection = TSelection::Primary;
      if (request->selection == watch.clipboard) selection = TSelection::Clipboard;
    }
    if (selection) {
      // Asking for the time and reading the text make requests of their own, which come back here.
      watch.readingCopy = true;
      if (request->time == CurrentTime && watch.copies.timeOf && StillBuffered(display))
        if (const auto time = watch.copies.timeOf(*selection)) request->time = *time;
      std::string text = KeptText(display, *selection);
      watch.readingCopy = false;
      watch.copies.copied(*selection, std::move(text));
    }
  }
  return watch.previousAfter ? watch.previousAfter(display) : 0;
}

}  // namespace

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
