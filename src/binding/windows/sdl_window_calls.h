#pragma once
// Window calls hosted SDL code makes on a wrapped window (SDL_SetWindowPosition, SDL_SetWindowSize,
// their minimum and maximum, SDL_ShowWindow, SDL_HideWindow, SDL_RaiseWindow,
// SDL_SetWindowFullscreen): the window belongs to the program that wrapped it, which alone places,
// sizes, stacks and shows it.
#include <functional>
#include <string>

#include "binding/sdl_13.h"

namespace sdl {

// From now on each such call on the window changes nothing on the screen: SDL is told the window's
// real place, size and showing again (SDL_GetWindowPosition and SDL_GetWindowSize report them as
// soon as the call returns, the showing at SDL's next pump), and `ignored` is given the call, as
// "SDL_SetWindowPosition(10, 20)", once per call. Raising makes no line (SDL's own pointer grab
// raises the window). Full screen hosted code asks for is the frame's, taken
// after the program's SDL code ran (sdl_full_screen.h). Nothing for an unknown window or one SDL does not wrap on X11.
void SDL_KeepWindowPlace(TSdlWindowId window, std::function<void(const std::string& call)> ignored);

}  // namespace sdl
