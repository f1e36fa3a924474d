/*
 * Answers the input method's queries for a widget and turns its composition events into steps
 * counted in characters, all from an event filter on that widget. Both event kinds are consumed
 * there, so the widget's own handlers don't see them. The last answers on acceptance and cursor
 * rectangle are remembered, whether given to a query or found by TellInputMethodOfChanges, which
 * asks for a new query only when they differ. Losing the focus clears them along with the
 * composing state.
 */
#include "input_method_target.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <QWidget>

#include "guard.h"

namespace tk {
namespace {

// Characters (code points) in the first `units` UTF-16 units of the text.
int CharactersIn(const QString& text, int units) {
  // Offsets outside the text are brought to its ends before the cut. A surrogate pair is two units
  // but one character.
  units = std::clamp(units, 0, static_cast<int>(text.size()));
  return static_cast<int>(QStringView(text).left(units).toUcs4().size());
}

// The highlighted part of the preedit (the input method marks the part it is converting with a
// background or reversed colours), else the cursor.
void PlaceIn(const QInputMethodEvent& event, TCompositionStep& step) {
  const QString& preedit = event.preeditString();
  for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      step.start = CharactersIn(preedit, attribute.start);
      step.length = -1;
    }
  }
  // Runs after the cursor pass so that a highlight replaces the cursor; the first format with a
  // background wins.
  for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
    if (attribute.type != QInputMethodEvent::TextFormat || attribute.length <= 0) continue;
    const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
    if (format.background().style() == Qt::NoBrush) continue;
    step.start = CharactersIn(preedit, attribute.start);
    // Both ends are converted, since units and characters differ: start 1 and length 3 over a
    // letter, a surrogate pair and a letter give 3 - 1 = 2 characters.
    step.length = CharactersIn(preedit, attribute.start + attribute.length) - step.start;
    return;
  }
}

}  // namespace

TInputMethodTarget::TInputMethodTarget(QWidget& control) : QObject(&control), FControl(control) {
  control.setAttribute(Qt::WA_InputMethodEnabled);
  control.installEventFilter(this);
}

bool TInputMethodTarget::Accepting() const {
  bool accepting = false;
  // An unset or throwing callback leaves the answer false.
  Guarded([&] { accepting = OnAccepting && OnAccepting(); });
  return accepting;
}

QRect TInputMethodTarget::CursorRectangle() const {
  QRect rectangle(0, 0, 1, 1);
  Guarded([&] {
    if (OnCursorRectangle) rectangle = OnCursorRectangle();
  });
  return rectangle;
}

void TInputMethodTarget::TellInputMethodOfChanges() {
  // Without the focus the remembered answers stay untouched.
  if (!FControl.hasFocus()) return;
  const bool accepting = Accepting();
  const QRect rectangle = CursorRectangle();
  if (accepting == FToldAccepting && rectangle == FToldRectangle) return;
  FToldAccepting = accepting;
  FToldRectangle = rectangle;
  QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

bool TInputMethodTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::InputMethodQuery: {
      auto* query = static_cast<QInputMethodQueryEvent*>(event);
      const Qt::InputMethodQueries asked = query->queries();
      // Remembered as told, so an unchanged answer later causes no update.
      if (asked & Qt::ImEnabled) query->setValue(Qt::ImEnabled, FToldAccepting = Accepting());
      if (asked & (Qt::ImCursorRectangle | Qt::ImAnchorRectangle)) {
        FToldRectangle = CursorRectangle();
        query->setValue(Qt::ImCursorRectangle, FToldRectangle);
        query->setValue(Qt::ImAnchorRectangle, FToldRectangle);
      }
      // No text of its own around the cursor.
      if (asked & Qt::ImCursorPosition) query->setValue(Qt::ImCursorPosition, 0);
      if (asked & Qt::ImAnchorPosition) query->setValue(Qt::ImAnchorPosition, 0);
      if (asked & Qt::ImSurroundingText) query->setValue(Qt::ImSurroundingText, QString());
      if (asked & Qt::ImCurrentSelection) query->setValue(Qt::ImCurrentSelection, QString());
      if (asked & Qt::ImHints) query->setValue(Qt::ImHints, static_cast<int>(FControl.inputMethodHints()));
      if (asked & Qt::ImFont) query->setValue(Qt::ImFont, FControl.font());
      if (asked & Qt::ImInputItemClipRectangle) query->setValue(Qt::ImInputItemClipRectangle, FControl.rect());
      query->accept();
      return true;
    }
    case QEvent::InputMethod: {
      auto* method = static_cast<QInputMethodEvent*>(event);
      TCompositionStep step;
      step.commit = method->commitString().toStdString();
      step.preedit = method->preeditString().toStdString();
      // Read before FComposing is overwritten below: the step that ends a composition has an empty
      // preedit and composing true.
      step.composing = FComposing;
      PlaceIn(*method, step);
      // Kept up to date even when the control declines the step, so the next one it takes starts
      // from the right state.
      FComposing = !step.preedit.empty();
      method->accept();
      if (Accepting()) Guarded([&] {
          if (OnCompose) OnCompose(step);
        });
      return true;
    }
    case QEvent::FocusOut:
      FComposing = false;
      FToldAccepting = false;
      // A null rectangle differs from the 1 by 1 default, so even that default counts as a change
      // after the focus returns.
      FToldRectangle = QRect();
      return QObject::eventFilter(watched, event);
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace tk
