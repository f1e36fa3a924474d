#pragma once
// What the program's SDL code copies, seen as SDL 2's X11 code does it: SDL owns a selection with a
// hidden window on its own X connection, keeps the text in a property of the root window and
// answers other clients only while the program polls SDL's events on the UI thread, where the
// toolkit may be waiting for that answer. Each copy is handed on at once, inside the SDL call, so
// that a keeper which answers at any time takes the selection before anyone asks SDL
// (src/toolkit/clipboard_sharing.*, wired by src/frame/hosted_clipboard.*).
#include <functional>
#include <string>

#include "sdl_13.h"

namespace sdl {

enum class TSelection { Clipboard, Primary };

// Called on the UI thread, inside SDL_SetClipboardText or SDL_SetPrimarySelectionText, with the
// text SDL has just taken the selection with.
using TCopied = std::function<void(TSelection selection, const std::string& text)>;

// Watches SDL's X connection, the one that wraps the window, for copies; nothing for an unknown
// window. Called again for a window on another connection (SDL's video sub-system restarted), it
// watches that one. The last `copied` given is the one called.
void SDL_WatchCopies(TSdlWindowId window, TCopied copied);

}  // namespace sdl
