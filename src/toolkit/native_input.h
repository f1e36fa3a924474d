#pragma once
// The input a control receives, as the window system gave it: X button numbers, X keycodes and
// modifier states, wheel steps. Code that hands input on to another consumer of the same window
// (SDL) reads it here instead of from the toolkit's own events.
#include <QPointF>

#include <cstdint>
#include <optional>

class QEvent;
class QWidget;

namespace tk {

enum class TNativeInputKind { Motion, ButtonDown, ButtonUp, Wheel, Enter, Leave, FocusGained, FocusLost, KeyDown, KeyUp };

struct TNativeInput {
  TNativeInputKind kind = TNativeInputKind::Motion;
  QPointF at;      // the pointer in the control, in its units
  // The control's top left corner on the screen, in its units, from where the window system put
  // a pointer event on the screen and in the control's window (motion and buttons only: the
  // toolkit's own idea of where a window is can lag behind a window manager that moves it
  // without telling). The toolkit rounds positions on the screen to whole units: at a pixel
  // ratio other than 1 the corner may be off by up to half a unit.
  std::optional<QPointF> origin;
  std::uint32_t button = 0;  // 1 left, 2 middle, 3 right, 8 back, 9 forward
  int wheelX = 0, wheelY = 0;  // 1/120 of a step (120 a notch): x to the right, y away from the user
  std::uint32_t keycode = 0;   // the window system's keycode
  std::uint32_t state = 0;     // the window system's modifier and button state
  std::uint32_t time = 0;      // a key's time stamp as the X server gave it (the toolkit's own on xcb)
};

// The input an event of the control carries; nothing for other events and for a key's
// automatic repeat release (its repeated presses are kept).
std::optional<TNativeInput> NativeInputOf(const QWidget& control, const QEvent& event);

}  // namespace tk
