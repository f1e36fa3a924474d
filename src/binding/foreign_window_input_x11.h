#pragma once
// Input for a wrapped window, handed to SDL on its own X connection: each input becomes the X
// event SDL would have read for a window it made itself, so SDL's X11 code produces its events
// and keeps its state (focus, buttons, keys, modifiers, the window's place on the screen).
#include <SDL.h>

#include "sdl_input.h"

namespace sdl::x11 {

// Chooses SDL's hints for hosted input, each unless the program chose it already.
void PrepareInput();

void Deliver(SDL_Window* window, const TInput& input);

// SDL's X11 code makes its window events from MapNotify, UnmapNotify and Expose, which it gets
// only for windows it made; the toolkit's window gets them handed over.
void DeliverChange(SDL_Window* window, TWindowChange change);

// A wrapped window moved with its parent gets no configure notification of its own: SDL is told
// its place on the screen, as the X server has it, the way a window manager tells a client.
void DeliverPosition(SDL_Window* window);

// The window is about to go: nothing is kept for it.
void Forget(SDL_Window* window);

// Called after the program's SDL code ran. SDL reads relative motion and the global pointer
// position from XInput 2 raw events, which arrive for the whole screen; they are asked for only
// while relative mode is on, or the pointer is over the focused window and the program polls,
// so that nothing piles up on SDL's connection when nobody reads it.
void FollowProgram(SDL_Window* window);

}  // namespace sdl::x11
