#pragma once
// A held key's repeats. The X server repeats a held key as a release and a press of the same key
// with one time stamp; SDL's own X11 code reads ahead on its connection for that press. The
// toolkit reads ahead only in what it has read so far, and a release handled late (a busy UI
// thread) comes after later input: neither the toolkit's mark nor the key's state on the server
// now says what the server meant. So a release is kept back until the window's next key input
// says: a press of the same key with the same time stamp is the repeat (the release is dropped,
// SDL takes the press as a repeat), anything else lets the release go first. When no input
// follows, the toolkit says when it has delivered everything the server sent with the release
// (`sdl::SDL_SettleKeys`), and the release goes then.
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>

#include "../sdl_input.h"
#include "x11_connection.h"

namespace sdl::x11 {

// Keeps the release (an X event ready to hand) of a key for the window, with its X time stamp.
void KeepRelease(SDL_Window* window, const XEvent& release, std::uint32_t time);

// Before `next` is handed for the window (null: no input follows): a kept release the input
// repeats is dropped, one it does not repeat is handed now.
void SettleRelease(SDL_Window* window, const TInput* next);

// The window goes: its kept release with it.
void ForgetRelease(SDL_Window* window);

}  // namespace sdl::x11
