#include "foreign_window_input_x11.h"

#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "foreign_window_x11.h"
#include "held_keys_x11.h"
#include "wheel_steps.h"

namespace sdl::x11 {
namespace {

// Whether SDL's connection has the raw events selected, and why it should.
struct RawInput {
  Display* display = nullptr;
  bool selected = false;
  bool polling = false;         // the program's SDL code emptied SDL's queue when it last ran
};
RawInput raw;

// A restarted video sub-system opens a new connection, which starts without raw events.
void Follow(Display* display) {
  if (raw.display != display) raw = {display};
}

void SelectRawInput(Display* display, bool wanted) {
  if (raw.selected == wanted) return;
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (wanted) {
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
  }
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XFlush(display);
  raw.selected = wanted;
}

// SDL reads the global pointer position (which hosted code such as Dear ImGui reads in place of
// motion events, whether its window is hovered or has the focus) afresh only after a raw event,
// as SDL's own windows get them: raw events are wanted while the program polls SDL, so that the
// position is right from the first click on a frame that had neither, and in relative mode,
// where they are the motion. A program that does not poll gets none piling up on SDL's connection.
void FollowRawInput(Display* display) {
  SelectRawInput(display, raw.polling || ::SDL_GetRelativeMouseMode());
}

// SDL reads the event as if it came from the X server, then handles it at once.
void Hand(XEvent& event) {
  XPutBackEvent(event.xany.display, &event);
  ::SDL_PumpEvents();
}

XEvent Prepared(const TWindowHandles& x, int type) {
  XEvent event{};
  event.xany.type = type;
  event.xany.display = x.display;
  event.xany.window = x.window;
  return event;
}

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

void Key(const TWindowHandles& x, const TInput& input, int type) {
  XEvent event = Prepared(x, type);
  Place(event.xkey, x, input);
  event.xkey.keycode = input.keycode;
  Hand(event);
}

// The pointer's position on the screen is the window's plus the pointer's in it: SDL is told where
// the window is before each input (a sent notification gives the position on the screen).
void FollowPosition(SDL_Window* window, const TWindowHandles& x, int left, int top) {
  int knownLeft = 0, knownTop = 0;
  ::SDL_GetWindowPosition(window, &knownLeft, &knownTop);
  if (left == knownLeft && top == knownTop) return;
  XEvent event = Prepared(x, ConfigureNotify);
  event.xconfigure.send_event = True;
  event.xconfigure.event = x.window;
  event.xconfigure.x = left;
  event.xconfigure.y = top;
  ::SDL_GetWindowSize(window, &event.xconfigure.width, &event.xconfigure.height);
  Hand(event);
}

// The corner an input gives, within its slack of the one SDL knows, is the same; farther, the
// window moved (with a form a window manager moved without telling the toolkit), and the X
// server says where to the pixel when the given corner is not exact.
void FollowPosition(SDL_Window* window, const TWindowHandles& x);
void FollowPlace(SDL_Window* window, const TWindowHandles& x, const TInput& input) {
  int knownLeft = 0, knownTop = 0;
  ::SDL_GetWindowPosition(window, &knownLeft, &knownTop);
  if (std::abs(input.windowX - knownLeft) <= input.placeSlack && std::abs(input.windowY - knownTop) <= input.placeSlack) return;
  if (input.placeSlack == 0)
    FollowPosition(window, x, input.windowX, input.windowY);
  else
    FollowPosition(window, x);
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

TWheelSteps wheelSteps;  // one pointer, as SDL keeps one sum

void Wheel(SDL_Window* window, const TWindowHandles& x, const TInput& input) {
  const TWheelSteps::TMove move = wheelSteps.Add(input.wheelX, input.wheelY);
  if (input.wheelX % 120 != 0 || input.wheelY % 120 != 0) {
    PushWheelEvent(window, move);
    return;
  }
  // Whole steps go the way of the X server's: a press of buttons 4 (up), 5 (down), 6 (left) and
  // 7 (right) each.
  const auto steps = [&](int count, unsigned positive, unsigned negative) {
    for (int i = 0; i < (count < 0 ? -count : count); ++i) Button(x, input, ButtonPress, count > 0 ? positive : negative);
  };
  steps(move.y, 4, 5);
  steps(move.x, 7, 6);
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Where the X server has the window on the screen.
void FollowPosition(SDL_Window* window, const TWindowHandles& x) {
  int left = 0, top = 0;
  ::Window child = 0;
  if (XTranslateCoordinates(x.display, x.window, DefaultRootWindow(x.display), 0, 0, &left, &top, &child))
    FollowPosition(window, x, left, top);
}

}  // namespace

void Deliver(SDL_Window* window, const TInput& given) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return;
  Follow(x.display);
  // Events SDL's connection has read already come first, so that a changed keyboard mapping is
  // known before a key of it is looked up.
  if (XEventsQueued(x.display, QueuedAfterReading) > 0) ::SDL_PumpEvents();
  TInput input = given;
  if (input.placed) FollowPlace(window, x, input);
  ::SDL_GetWindowPosition(window, &input.windowX, &input.windowY);
  switch (input.kind) {
    case TInputKind::Motion: Motion(x, input); break;
    case TInputKind::ButtonDown: Button(x, input, ButtonPress, input.button); break;
    case TInputKind::ButtonUp: Button(x, input, ButtonRelease, input.button); break;
    case TInputKind::Wheel: Wheel(window, x, input); break;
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
    case TInputKind::KeyDown: Key(x, input, KeyPress); break;
    case TInputKind::KeyUp:
      // A release of a key still down is the server repeating it: SDL gets the press alone.
      if (!KeyDownOnServer(x.display, input.keycode)) Key(x, input, KeyRelease);
      break;
  }
  FollowRawInput(x.display);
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

void DeliverPosition(SDL_Window* window) {
  TWindowHandles x{};
  if (HandlesOf(window, x)) FollowPosition(window, x);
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
}

void FollowProgram(SDL_Window* window) {
  TWindowHandles x{};
  if (!HandlesOf(window, x)) return;
  Follow(x.display);
  SDL_Event first;
  raw.polling = ::SDL_PeepEvents(&first, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
  FollowRawInput(x.display);
}

}  // namespace sdl::x11
