#pragma once
// Input for wrapped windows: SDL 2 asks the window system for no input on a window it did not
// create, so the program that owns the window hands over what it receives, described as the X
// server describes it, and SDL turns it into its own events and state (mouse and keyboard focus,
// buttons, keys, modifiers, text) as for a window it made itself.
#include <cstdint>

#include "sdl_13.h"

namespace sdl {

enum class TInputKind { Motion, ButtonDown, ButtonUp, Wheel, Enter, Leave, FocusGained, FocusLost, KeyDown, KeyUp };

// Wheel moves are in units of 1/120 of a step (the unit of Windows and of the toolkits).
inline constexpr int WheelUnitsPerStep = 120;

struct TInput {
  TInputKind kind = TInputKind::Motion;
  // The pointer in the window and, when `placed`, the window's top left corner on the screen, in
  // pixels (SDL's idea of it is kept otherwise).
  std::int32_t x = 0, y = 0;
  bool placed = false;
  std::int32_t windowX = 0, windowY = 0;
  // Pixels the given corner may be off by: a corner that close to the one SDL knows is taken as
  // the same, one farther is the window moved, and then asked of the X server when not exact.
  std::int32_t placeSlack = 0;
  // X button number: 1 left, 2 middle, 3 right, 8 and 9 the side buttons.
  std::uint32_t button = 0;
  // Wheel moves in 1/120 of a step (120 a notch): y away from the user, x to the right.
  std::int32_t wheelX = 0, wheelY = 0;
  // X keycode and modifier state of a key, and the X server's time stamp of it.
  std::uint32_t keycode = 0;
  std::uint32_t state = 0;
  std::uint32_t time = 0;
};

// Hands the input to SDL for the window; does nothing for an unknown window or one SDL does not
// wrap on X11. SDL's queue holds what the program has not polled yet; a full queue drops quietly.
void SDL_DeliverInput(TSdlWindowId window, const TInput& input);

// The X server repeats a held key as a release and a press with one time stamp, so a key's
// release is kept back until the window's next key input says whether it was such a repeat. Once
// the program has delivered every input the server sent with the release, it calls this: a
// release still kept goes to SDL now. Nothing for an unknown window or one SDL does not wrap on X11.
void SDL_SettleKeys(TSdlWindowId window);

// What happened to a wrapped window on the screen, which SDL learns from the X server for a
// window it made itself: the toolkit mapped it, unmapped it, or drew it again.
enum class TWindowChange { Shown, Hidden, Exposed };

// Hands the change to SDL, which reports it as its window events (SHOWN, HIDDEN, EXPOSED) and
// keeps its window flags; nothing for an unknown window or one SDL does not wrap on X11.
void SDL_DeliverWindowChange(TSdlWindowId window, TWindowChange change);

// Tells SDL where the window is on the screen, as the X server has it, after the window moved with
// its form or inside it: hosted code reads it (SDL_GetWindowPosition, and the global pointer
// position minus it). Nothing for an unknown window or one SDL does not wrap on X11.
void SDL_DeliverWindowPosition(TSdlWindowId window);
// The same when the window moved inside its form by (dx, dy) pixels, the form staying where it
// was: SDL's place for it is shifted, without asking the window system.
void SDL_ShiftWindowPosition(TSdlWindowId window, std::int32_t dx, std::int32_t dy);

// Notes what the program's SDL code did when it last ran: whether it polls SDL's events and
// whether it turned relative mouse mode on or off, and asks SDL's connection for raw input to
// match. Called after each run of that code.
void SDL_NoteInputModes(TSdlWindowId window);

// Whether the program's SDL code read SDL's events when it last ran: a program that hosts SDL
// code, which may ask SDL for the pointer at any moment.
bool SDL_HostedCodeReadsEvents(TSdlWindowId window);
// Whether SDL holds the pointer for the window, as hosted code asked: relative mode, a capture
// (SDL_CaptureMouse) or a grab (SDL_SetWindowGrab, SDL_SetWindowMouseGrab).
bool SDL_HoldsPointer(TSdlWindowId window);
// The buttons SDL has down now (its own state, whichever window).
struct TButtonsDown {
  bool left = false, middle = false, right = false;
};
TButtonsDown SDL_ButtonsDown();

}  // namespace sdl
