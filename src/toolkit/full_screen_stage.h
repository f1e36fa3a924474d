#pragma once
// A control shown alone over a whole screen, then put back where it was in its form.
//
// The control moves to a frameless top-level window of its own that covers the screen (the
// stage), as a child widget: a native child window moves with it and is kept (an X reparent), so
// whatever was made on that window stays. A placeholder of the same size and size limits holds
// its place meanwhile, in its parent's layout, splitter or dock widget or at its geometry and
// stacking, so that the control returns to the same place between the same neighbours.
#include <QList>
#include <QPointer>
#include <QWidget>

class QScreen;

namespace tk {

class TFullScreenStage : private QObject {
 public:
  // Takes the control out of its place and shows it over `screen` (the screen its window is on
  // when none is named), with the keyboard focus when it had it.
  explicit TFullScreenStage(QWidget& control, QScreen* screen = nullptr);
  // Puts the control back into its place, focused again when it had the focus on the stage.
  ~TFullScreenStage();
  TFullScreenStage(const TFullScreenStage&) = delete;
  TFullScreenStage& operator=(const TFullScreenStage&) = delete;

  // The control is being destroyed: nothing is put back, the placeholder and the stage go.
  void Abandon();
  // The program gave the control another parent while it was on the stage: it stays there, its
  // old place is given up and the stage goes.
  bool LetGo() const { return FLetGo; }

 private:
  enum class TPlace { Geometry, Layout, Splitter, Dock };
  void TakeOut(QScreen* screen);
  void PutBack();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWidget& FControl;
  QPointer<QWidget> FParent;
  QPointer<QWidget> FPlaceholder;
  QPointer<QWidget> FStage;
  TPlace FPlace = TPlace::Geometry;
  QList<int> FSplitterSizes;
  bool FAbandoned = false;
  bool FLetGo = false;
};

}  // namespace tk
