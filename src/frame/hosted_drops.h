#pragma once
// Files and text dropped on a frame reach SDL code hosted on it as SDL's drop events, while that
// code has them enabled (SDL_EventState(SDL_DROPFILE or SDL_DROPTEXT, SDL_ENABLE)); otherwise the
// frame refuses the drag. SDL's own drag-and-drop never sees these drops: the X server sends them
// to the toolkit, which owns the window.
#include <functional>

#include "binding/sdl_13.h"

class QWidget;

// Called once, by the frame's constructor, with the frame and the SDL window it wraps at the time
// of asking (0 while none; a re-created window has a new id).
void TakeDropsForHostedCode(QWidget& frame, std::function<sdl::TSdlWindowId()> window);
