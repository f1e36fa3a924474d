#pragma once
// Files and text dropped on a frame reach SDL code hosted on it as SDL's drop events, while that
// code has them enabled (SDL_EventState(SDL_DROPFILE or SDL_DROPTEXT, SDL_ENABLE)); otherwise the
// frame refuses the drag. SDL's own drag-and-drop never sees these drops: the X server sends them
// to the toolkit, which owns the window.
class TSdlFrame;

// Called once, by the frame's constructor.
void TakeDropsForHostedCode(TSdlFrame& frame);
