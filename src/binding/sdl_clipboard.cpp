#include "sdl_clipboard.h"

#include <SDL.h>
#include <X11/Xatom.h>
// The request just made (last_req) and its layout.
#include <X11/Xlibint.h>
#include <X11/Xproto.h>

#include <climits>
#include <optional>

#include "foreign_window_x11.h"

namespace sdl {
namespace {

struct TWatch {
  Display* display = nullptr;
  Atom clipboard = None;
  int (*previous)(Display*) = nullptr;
  TCopied copied;
  bool reading = false;
};

TWatch& Watch() {
  static TWatch watch;
  return watch;
}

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

// Xlib calls this after every request on SDL's connection (XSetAfterFunction). SDL takes a selection
// with XSetSelectionOwner after storing the text, and nothing else in SDL owns a selection: that
// request, seen here before SDL's call returns, is a copy.
int AfterRequest(Display* display) {
  TWatch& watch = Watch();
  if (display == watch.display && !watch.reading && watch.copied) {
    const auto* const request = reinterpret_cast<const xSetSelectionOwnerReq*>(display->last_req);
    std::optional<TSelection> selection;
    if (request->reqType == X_SetSelectionOwner && request->window != None) {
      if (request->selection == XA_PRIMARY) selection = TSelection::Primary;
      if (request->selection == watch.clipboard) selection = TSelection::Clipboard;
    }
    if (selection) {
      // Reading the text makes requests of its own, which come back here.
      watch.reading = true;
      const std::string text = KeptText(display, *selection);
      watch.reading = false;
      watch.copied(*selection, text);
    }
  }
  return watch.previous ? watch.previous(display) : 0;
}

}  // namespace

void SDL_WatchCopies(TSdlWindowId window, TCopied copied) {
  SDL_Window* const sdlWindow = window == 0 ? nullptr : ::SDL_GetWindowFromID(window);
  x11::TWindowHandles x{};
  if (!sdlWindow || !x11::HandlesOf(sdlWindow, x)) return;
  TWatch& watch = Watch();
  watch.copied = std::move(copied);
  // Installing again on the same connection keeps the function that was there before.
  int (*const previous)(Display*) = XSetAfterFunction(x.display, AfterRequest);
  if (previous == AfterRequest && x.display == watch.display) return;
  watch.display = x.display;
  watch.previous = previous == AfterRequest ? nullptr : previous;
  watch.clipboard = XInternAtom(x.display, "CLIPBOARD", False);
}

}  // namespace sdl
