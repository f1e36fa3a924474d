#include "native_input.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace tk {
namespace {

// X11's masks, which the other events' states use too.
constexpr std::uint32_t ShiftMask = 1u << 0, ControlMask = 1u << 2, Mod1Mask = 1u << 3, Mod4Mask = 1u << 6;
constexpr std::uint32_t Button1Mask = 1u << 8, Button2Mask = 1u << 9, Button3Mask = 1u << 10;

std::uint32_t stateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  std::uint32_t state = 0;
  if (modifiers & Qt::ShiftModifier) state |= ShiftMask;
  if (modifiers & Qt::ControlModifier) state |= ControlMask;
  if (modifiers & Qt::AltModifier) state |= Mod1Mask;
  if (modifiers & Qt::MetaModifier) state |= Mod4Mask;
  if (buttons & Qt::LeftButton) state |= Button1Mask;
  if (buttons & Qt::MiddleButton) state |= Button2Mask;
  if (buttons & Qt::RightButton) state |= Button3Mask;
  return state;
}

std::uint32_t buttonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    case Qt::BackButton: return 8;
    case Qt::ForwardButton: return 9;
    default: return 0;
  }
}

// The toolkit gives a widget's mouse event a place rounded to whole units (the widget's place in
// the window plus the window's place rounded); the window's place keeps the window system's exact
// pixel, a fraction of a unit at a pixel ratio above 1, and the widget is a whole number of units
// from its window's corner.
QPointF exactPosition(const QMouseEvent& mouse) {
  return mouse.position() + (mouse.scenePosition() - QPointF(mouse.scenePosition().toPoint()));
}

// The input an event carries, but for where the control is on the screen.
std::optional<TNativeInput> describe(const QWidget& control, const QEvent& event) {
  TNativeInput input;
  switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto& mouse = static_cast<const QMouseEvent&>(event);
      input.kind = event.type() == QEvent::MouseMove            ? TNativeInputKind::Motion
                   : event.type() == QEvent::MouseButtonRelease ? TNativeInputKind::ButtonUp
                                                                : TNativeInputKind::ButtonDown;
      input.at = exactPosition(mouse);
      input.origin = mouse.globalPosition() - mouse.scenePosition();
      input.button = buttonNumber(mouse.button());
      input.state = stateOf(mouse.modifiers(), mouse.buttons());
      if (input.kind != TNativeInputKind::Motion && input.button == 0) return std::nullopt;
      return input;
    }
    case QEvent::Wheel: {
      const auto& wheel = static_cast<const QWheelEvent&>(event);
      input.kind = TNativeInputKind::Wheel;
      input.at = wheel.position();
      // The toolkit counts a step to the left as positive.
      input.wheelX = -wheel.angleDelta().x();
      input.wheelY = wheel.angleDelta().y();
      input.state = stateOf(wheel.modifiers(), wheel.buttons());
      return input;
    }
    case QEvent::Enter:
      // An enter's place is worked out from where the toolkit believes its windows are, not
      // given by the window system: it says nothing of where the control is on the screen.
      input.kind = TNativeInputKind::Enter;
      input.at = static_cast<const QEnterEvent&>(event).position();
      return input;
    case QEvent::Leave:
      input.kind = TNativeInputKind::Leave;
      input.at = control.mapFromGlobal(QCursor::pos());
      return input;
    case QEvent::FocusIn:
      input.kind = TNativeInputKind::FocusGained;
      return input;
    case QEvent::FocusOut:
      input.kind = TNativeInputKind::FocusLost;
      input.at = control.mapFromGlobal(QCursor::pos());
      return input;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      if (event.type() == QEvent::KeyRelease && key.isAutoRepeat()) return std::nullopt;
      if (key.nativeScanCode() == 0) return std::nullopt;
      input.kind = event.type() == QEvent::KeyPress ? TNativeInputKind::KeyDown : TNativeInputKind::KeyUp;
      input.keycode = key.nativeScanCode();
      input.state = key.nativeModifiers();
      // On xcb the toolkit's time stamp of a key is the X server's.
      input.time = static_cast<std::uint32_t>(key.timestamp());
      return input;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

// A control with a native window gets its pointer events in that window, so an event's place in
// the window (its scene position, in units as the window system gave it) and on the screen give
// the control's corner on the screen without asking anyone.
std::optional<TNativeInput> NativeInputOf(const QWidget& control, const QEvent& event) { return describe(control, event); }

}  // namespace tk
