#pragma once
// Drops for wrapped windows. SDL 2's X11 code takes drops only through its own XDND handling, on
// its own connection; a window the toolkit made receives the XDND messages on the toolkit's
// connection, so the program takes the drop there and hands it to SDL as the events SDL's X11
// code makes for its own windows.
#include <string>
#include <vector>

#include "binding/sdl_13.h"

namespace sdl {

// What hosted code asked SDL to report (SDL_EventState(SDL_DROPFILE or SDL_DROPTEXT, SDL_ENABLE)):
// SDL then also marks its windows as drop targets.
struct TDropsWanted {
  bool files = false;
  bool text = false;
};
TDropsWanted SDL_DropsWanted();

// Hands a drop to SDL for the window, as SDL's X11 code reports one: SDL_DROPBEGIN, an SDL_DROPFILE
// for each file (its path as the file system's bytes, which need not be UTF-8, as SDL's X11 code
// decodes a text/uri-list) or an SDL_DROPTEXT for each text, SDL_DROPCOMPLETE, each only while
// its type is enabled, each naming the window. The strings are SDL's (SDL_strdup): hosted code
// frees them with SDL_free, as for SDL's own. Nothing for an unknown window.
void SDL_DeliverDrop(TSdlWindowId window, const std::vector<std::string>& files, const std::vector<std::string>& texts);

}  // namespace sdl
