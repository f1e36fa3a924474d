#pragma once
// A control that takes text from the toolkit's input method (composition, as for Chinese or
// Japanese, and dead keys) while it says it does, without a text model of its own: it tells the
// input method where its text cursor is and receives each step of the composition.
#include <QObject>
#include <QRect>

#include <functional>
#include <string>

class QWidget;

namespace tk {

struct TCompositionStep {
  std::string commit;   // committed text, UTF-8
  std::string preedit;  // the text being composed, UTF-8; empty when composing ended
  int start = 0;        // the highlighted part of the preedit in characters, or the cursor
  int length = -1;      // with length -1 when nothing is highlighted
  bool composing = false;  // a preedit was shown before this step
};

class TInputMethodTarget : public QObject {
 public:
  // For as long as this object, a child of the control, lives.
  explicit TInputMethodTarget(QWidget& control);

  // Whether the control takes text now; asked whenever the input method asks.
  std::function<bool()> OnAccepting;
  // Where the text cursor is, in the control's units (the candidate window is placed under it).
  std::function<QRect()> OnCursorRectangle;
  // Each step of the input method.
  std::function<void(const TCompositionStep&)> OnCompose;

  // Tells the input method when the answers above changed while the control has the focus.
  void TellInputMethodOfChanges();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Accepting() const;
  QRect CursorRectangle() const;

  QWidget& FControl;
  bool FComposing = false;
  bool FToldAccepting = false;
  QRect FToldRectangle;
};

}  // namespace tk
