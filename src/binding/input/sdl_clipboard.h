#pragma once
// What the program's SDL code copies, seen as SDL 2's X11 code does it: SDL owns a selection with a
// hidden window on its own X connection, keeps the text in a property of the root window and
// answers other clients only while the program polls SDL's events on the UI thread, where the
// toolkit may be waiting for that answer. Each copy is handed on at once, inside the SDL call, so
// that a keeper which answers at any time takes the selection before anyone asks SDL
// (src/toolkit/clipboard_sharing.*, wired by src/frame/hosted_clipboard.*). What is handed on is
// where the text lies on the X server, not the text: a large copy crosses the UI thread's
// connection once, as with SDL's own window, and the keeper reads it on its own thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "binding/sdl_13.h"

namespace sdl {

enum class TSelection { Clipboard, Primary };

// Where SDL keeps a copy's text: a property of the root window, its bytes exactly as the program
// gave them (UTF-8, or whatever it gave), until SDL's next copy to the same selection.
struct TStoredCopy {
  unsigned long window = 0;
  std::string property;
};
// Called on the UI thread, inside SDL_SetClipboardText or SDL_SetPrimarySelectionText, once SDL
// has taken the selection (the X server has seen it).
using TCopied = std::function<void(TSelection selection, const TStoredCopy& stored)>;
// Asked on the UI thread inside the same call, right before SDL's request to take the selection
// leaves: the time to take it with. SDL takes it with the X server's present time, later than the
// time the toolkit names for its own copies, which the X server would then ignore in the same turn
// of the message loop. None leaves SDL's time.
using TCopyTime = std::function<std::optional<std::uint32_t>(TSelection selection)>;

struct TCopyWatch {
  TCopyTime timeOf;
  TCopied copied;
};

// Watches SDL's X connection, the one that wraps the window, for copies; nothing for an unknown
// window. Called again for a window on another connection (SDL's video sub-system restarted), it
// watches that one. The last `watch` given is the one called.
void SDL_WatchCopies(TSdlWindowId window, TCopyWatch watch);

}  // namespace sdl
