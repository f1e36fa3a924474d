// Input for a wrapped window, handed to SDL on its own X connection: each input becomes the X
// event SDL would have read for a window it made itself.
#include <cstdlib>

#include "../foreign_window.h"
#include "../sdl_input.h"
#include "x11_connection.h"
#include "x11_held_keys.h"

namespace sdl::x11 {
namespace {

// Motion, button, crossing and key events all say where the pointer is, in the window and on
// the screen, and which modifiers and buttons are down.
template <typename PointerEvent>
void Place(PointerEvent& event, const TWindowHandles& x, const TInput& input) {
  event.root = DefaultRootWindow(x.display);
  event.x = input.x;
  event.y = input.y;
  event.x_root = input.windowX + input.x;
  event.y_root = input.windowY + input.y;
  event.state = input.state;
  event.same_screen = True;
}

void Motion(const TWindowHandles& x, const TInput& input) {
  XEvent event = Prepared(x, MotionNotify);
  Place(event.xmotion, x, input);
  Hand(event);
}

void Button(const TWindowHandles& x, const TInput& input, int type, unsigned button) {
  XEvent event = Prepared(x, type);
  Place(event.xbutton, x, input);
  event.xbutton.button = button;
  Hand(event);
}

void Crossing(const TWindowHandles& x, const TInput& input, int type) {
  XEvent event = Prepared(x, type);
  Place(event.xcrossing, x, input);
  event.xcrossing.mode = NotifyNormal;
  event.xcrossing.detail = NotifyNonlinear;
  Hand(event);
}

void Focus(const TWindowHandles& x, int type) {
  XEvent event = Prepared(x, type);
  event.xfocus.mode = NotifyNormal;
  event.xfocus.detail = NotifyNonlinear;
  Hand(event);
}

XEvent KeyEvent(const TWindowHandles& x, const TInput& input, int type) {
  XEvent event = Prepared(x, type);
  Place(event.xkey, x, input);
  event.xkey.keycode = input.keycode;
  // SDL reads a release followed by a press of the key at the same time as a repeat.
  event.xkey.time = input.time;
  return event;
}

// The pointer's position on the screen is the window's plus the pointer's in it: SDL is told where
// the window is before each input (a sent notification gives the position on the screen).
void HandPosition(SDL_Window* window, const TWindowHandles& x, int left, int top) {
  int knownLeft = 0, knownTop = 0;
  ::SDL_GetWindowPosition(window, &knownLeft, &knownTop);
  if (left == knownLeft && top == knownTop) return;
  int width = 0, height = 0;
  ::SDL_GetWindowSize(window, &width, &height);
  XEvent event = ConfigureNotification(x, left, top, width, height);
  Hand(event);
}

// The corner an input gives, within its slack of the one SDL knows, is the same; farther, the
// window moved (with a form a window manager moved without telling the toolkit), and the X
// server says where to the pixel when the given corner is not exact.
void HandServersPosition(SDL_Window* window, const TWindowHandles& x);
void HandPlaceOfInput(SDL_Window* window, const TWindowHandles& x, const TInput& input, int knownLeft, int knownTop) {
  if (std::abs(input.windowX - knownLeft) <= input.placeSlack && std::abs(input.windowY - knownTop) <= input.placeSlack) return;
  if (input.placeSlack == 0)
    HandPosition(window, x, input.windowX, input.windowY);
  else
    HandServersPosition(window, x);
}

// Buttons held when the window loses the focus are released, as the toolkit will not report
// their release to this window any more (also after a drag left the window, which takes SDL's
// mouse focus along).
void ReleaseButtons(const TWindowHandles& x, const TInput& input) {
  const Uint32 held = ::SDL_GetMouseState(nullptr, nullptr);
  constexpr unsigned xButtons[] = {0, 1, 2, 3, 8, 9};  // by SDL button number
  for (int button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_X2; ++button)
    if (held & SDL_BUTTON(button)) Button(x, input, ButtonRelease, xButtons[button]);
}

// Whole steps (the SDL layer hands finer moves to SDL itself) go the way of the X server's: a
// press of buttons 4 (up), 5 (down), 6 (left) and 7 (right) each.
void Wheel(const TWindowHandles& x, const TInput& input) {
  const auto steps = [&](int units, unsigned positive, unsigned negative) {
    const int count = units / WheelUnitsPerStep;
    for (int i = 0; i < (count < 0 ? -count : count); ++i) Button(x, input, ButtonPress, count > 0 ? positive : negative);
  };
  steps(input.wheelY, 4, 5);
  steps(input.wheelX, 7, 6);
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Where the X server has the window on the screen.
void HandServersPosition(SDL_Window* window, const TWindowHandles& x) {
  int left = 0, top = 0;
  ::Window child = 0;
  if (XTranslateCoordinates(x.display, x.window, DefaultRootWindow(x.display), 0, 0, &left, &top, &child))
    HandPosition(window, x, left, top);
}

}  // namespace
}  // namespace sdl::x11

namespace sdl::window_system {
using namespace x11;

void Deliver(SDL_Window* window, const TInput& given) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return;
  // Events SDL's connection has read already come first, so that a changed keyboard mapping is
  // known before a key of it is looked up; a pointer motion, the most frequent input by far,
  // needs no mapping and does not wait for them.
  if (given.kind != TInputKind::Motion && XEventsQueued(x.display, QueuedAfterReading) > 0) ::SDL_PumpEvents();
  // The window's place and the input itself reach SDL in one pump.
  TOnePump pump;
  // The events carry the place SDL knows: a new one handed here reaches SDL in the same pump.
  TInput input = given;
  ::SDL_GetWindowPosition(window, &input.windowX, &input.windowY);
  if (given.placed) HandPlaceOfInput(window, x, given, input.windowX, input.windowY);
  SettleRelease(window, &input);
  switch (input.kind) {
    case TInputKind::Motion: Motion(x, input); break;
    case TInputKind::ButtonDown: Button(x, input, ButtonPress, input.button); break;
    case TInputKind::ButtonUp: Button(x, input, ButtonRelease, input.button); break;
    case TInputKind::Wheel: Wheel(x, input); break;
    case TInputKind::Enter:
      // SDL takes the position of an EnterNotify as already known and ignores the motion it makes
      // of it: a window moved under a still pointer (a splitter, a layout) would keep the old one.
      Motion(x, input);
      Crossing(x, input, EnterNotify);
      break;
    case TInputKind::Leave:
      // In relative mode the pointer is SDL's, held inside the window.
      if (!::SDL_GetRelativeMouseMode()) Crossing(x, input, LeaveNotify);
      break;
    case TInputKind::FocusGained: Focus(x, FocusIn); break;
    case TInputKind::FocusLost:
      ReleaseButtons(x, input);
      Focus(x, FocusOut);
      break;
    case TInputKind::KeyDown: {
      XEvent press = KeyEvent(x, input, KeyPress);
      Hand(press);
      break;
    }
    case TInputKind::KeyUp:
      // Whether it is the server repeating a held key, the next key input says.
      KeepRelease(window, KeyEvent(x, input, KeyRelease), input.time);
      break;
  }
  pump.Pump();
  SelectRawInputAsWanted(Connection());
}

bool Queue(SDL_Event& event) {
  if (::SDL_EventState(event.type, SDL_QUERY) == SDL_ENABLE && ::SDL_PushEvent(&event) > 0) return true;
  // Not queued (its type off, the queue full, a filter refused it): the string it owns goes now.
  if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) ::SDL_free(event.drop.file);
  if (event.type == SDL_TEXTEDITING_EXT) ::SDL_free(event.editExt.text);
  return false;
}

void DeliverChange(SDL_Window* window, TWindowChange change) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return;
  switch (change) {
    case TWindowChange::Shown: {
      XEvent event = Prepared(x, MapNotify);
      event.xmap.event = x.window;
      Hand(event);
      break;
    }
    case TWindowChange::Hidden: {
      XEvent event = Prepared(x, UnmapNotify);
      event.xunmap.event = x.window;
      Hand(event);
      break;
    }
    case TWindowChange::Exposed: {
      XEvent event = Prepared(x, Expose);
      ::SDL_GetWindowSizeInPixels(window, &event.xexpose.width, &event.xexpose.height);
      Hand(event);
      break;
    }
  }
}

void SettleKeys(SDL_Window* window) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return;
  TOnePump pump;
  SettleRelease(window, nullptr);
}

void DeliverPosition(SDL_Window* window) {
  TWindowHandles x{};
  if (HandlesOf(window, x)) HandServersPosition(window, x);
}

void ShiftPosition(SDL_Window* window, int dx, int dy) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return;
  int left = 0, top = 0;
  ::SDL_GetWindowPosition(window, &left, &top);
  HandPosition(window, x, left + dx, top + dy);
}

void PrepareInput() {
  // A click that gives a frame the focus is a click for it too, as for the toolkit's controls.
  ::SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_DEFAULT);
  // The toolkit already holds the pointer during a drag; SDL grabbing it on its own connection
  // would take it from the toolkit.
  ::SDL_SetHintWithPriority(SDL_HINT_MOUSE_AUTO_CAPTURE, "0", SDL_HINT_DEFAULT);
  // Game controllers work while the application is active, whichever of its windows has the focus.
  ::SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_DEFAULT);
}

void Forget(SDL_Window* window) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return;
  // SDL sets the cursor of every window it knows when the pointer leaves one, which it does for a
  // window it destroys; the toolkit may have destroyed the native window already, and that error
  // means nothing. The pointer leaves here, with that error alone ignored.
  if (::SDL_GetMouseFocus() == window) {
    XSync(x.display, False);
    const auto previous = XSetErrorHandler(ignoreErrors);
    XEvent event = Prepared(x, LeaveNotify);
    event.xcrossing.mode = NotifyNormal;
    event.xcrossing.detail = NotifyNonlinear;
    Hand(event);
    XSync(x.display, False);
    XSetErrorHandler(previous);
  }
  ForgetRelease(window);
  ForgetKept(window);
  ForgetHandles(window);
}

}  // namespace sdl::window_system
