#include "pointer_handover.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "window_system.h"

namespace tk {

void ReleasePointerGrab() {
  Display* const display = ToolkitDisplay();
  if (!display) return;
  // The toolkit reads the pointer through XInput 2, whose implicit grab only its own ungrab ends;
  // a core grab of the toolkit's (a popup's) ends with the core one.
  int device = 0;
  if (XIGetClientPointer(display, None, &device) && device != 0) XIUngrabDevice(display, device, CurrentTime);
  XUngrabPointer(display, CurrentTime);
  // Done before the other connection asks for the pointer.
  XSync(display, False);
}

void ReturnReleasedButtons(QWidget& control, Qt::MouseButtons releasedElsewhere) {
  const Qt::MouseButtons held = QGuiApplication::mouseButtons() & releasedElsewhere;
  Display* const display = ToolkitDisplay();
  const WId window = control.internalWinId();
  if (held == Qt::NoButton || !display || window == 0) return;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned state = 0;
  if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &state)) return;
  struct Button {
    Qt::MouseButton toolkit;
    unsigned x;
    unsigned mask;
  };
  constexpr Button buttons[] = {{Qt::LeftButton, 1, Button1Mask}, {Qt::MiddleButton, 2, Button2Mask}, {Qt::RightButton, 3, Button3Mask}};
  for (const Button& button : buttons) {
    if (!(held & button.toolkit) || (state & button.mask)) continue;
    XEvent event{};
    event.xbutton.type = ButtonRelease;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = root;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.x_root = rootX;
    event.xbutton.y_root = rootY;
    event.xbutton.state = state | button.mask;  // as before the release
    event.xbutton.button = button.x;
    event.xbutton.same_screen = True;
    // An event mask of none sends it to the window's creator: the toolkit.
    XSendEvent(display, window, False, NoEventMask, &event);
  }
  XFlush(display);
}

}  // namespace tk
