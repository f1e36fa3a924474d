#pragma once
// The pointer handed between the toolkit and another X connection of the program (SDL's, for
// code hosted on a control's window). A button pressed on one of the toolkit's windows gives the
// toolkit's connection the X server's implicit grab of the pointer until the release; while it
// lasts no other connection of the program can grab the pointer (SDL's relative mode, its
// capture of a drag, its window grab), and SDL, refused, gives up grabbing for good.
#include <QWidget>

namespace tk {

// Gives up the toolkit's grab of the pointer, so that another connection may take it. The
// toolkit keeps getting the pointer's events over its own windows until someone does.
void ReleasePointerGrab();

// Buttons the toolkit still holds down although the other connection saw them released (the
// `releasedElsewhere` ones, while it had the pointer) and the X server has them up are released for
// the toolkit at the control's window, as the X server would have reported them: no button stays
// stuck on the toolkit's side. A round trip to the X server only when there is such a button.
void ReturnReleasedButtons(QWidget& control, Qt::MouseButtons releasedElsewhere);

}  // namespace tk
