// Tab on a frame: hosted code (a game's Tab key, Dear ImGui moving between its fields) may need
// Tab and Shift+Tab, which the toolkit takes for moving the focus. A frame that keeps them gives
// them to SDL like any key, and moves the focus on with Ctrl added, as the toolkit's text editors
// do when they keep Tab.
#include <QKeyEvent>

#include "sdl_frame.h"

namespace {

bool IsTab(const QKeyEvent& event) { return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab; }

// Shift+Tab reaches a widget as Backtab, Shift held.
bool Forward(const QKeyEvent& event) { return event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier); }

}  // namespace

// The toolkit asks this on Tab and Shift+Tab (without Ctrl or Alt) before the key goes anywhere.
bool TSdlFrame::focusNextPrevChild(bool next) {
  if (!FTabChangesFocus && hasFocus()) return false;
  return TCustomControl::focusNextPrevChild(next);
}

void TSdlFrame::keyPressEvent(QKeyEvent* event) {
  if (FTabChangesFocus || !IsTab(*event) || (event->modifiers() & Qt::AltModifier)) {
    TCustomControl::keyPressEvent(event);
    return;
  }
  // Kept: handed to SDL already (every key is), and not passed on to the form, which would move
  // the focus with it.
  event->accept();
  if (event->modifiers() & Qt::ControlModifier) TCustomControl::focusNextPrevChild(Forward(*event));
}
