/*
 * Shows a control full screen by moving it into a frameless stage window, leaving a placeholder
 * behind if it had a parent. Construction makes the move and records the kind of place left:
 * layout, splitter, dock or plain geometry. Destruction goes back by that record, taking position
 * and visibility from the placeholder. Two other ends skip the return: a control given another
 * parent meanwhile is let go, and one being destroyed is abandoned. The event filter is in place
 * only between the two moves, so neither is taken for a change made by others.
 */
#include "full_screen_stage.h"

#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QWindow>

namespace tk {
namespace {

// The stage keeps its one child over all of it, also when the screen's size changes.
class TStageWindow : public QWidget {
 public:
  explicit TStageWindow(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  QWidget* Control = nullptr;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (Control) Control->setGeometry(rect());
  }
};

// Holds the control's place: a layout or splitter sizes it as it sized the control.
class TPlaceholder : public QWidget {
 public:
  TPlaceholder(QWidget* parent, const QWidget& control)
      : QWidget(parent), FHint(control.sizeHint()), FMinimumHint(control.minimumSizeHint()) {
    setSizePolicy(control.sizePolicy());
    setMinimumSize(control.minimumSize());
    setMaximumSize(control.maximumSize());
    setGeometry(control.geometry());
  }
  QSize sizeHint() const override { return FHint; }
  QSize minimumSizeHint() const override { return FMinimumHint; }

 private:
  const QSize FHint;
  const QSize FMinimumHint;
};

}  // namespace

TFullScreenStage::TFullScreenStage(QWidget& control, QScreen* screen) : FControl(control), FParent(control.parentWidget()) {
  TakeOut(screen ? screen : control.screen());
  FControl.installEventFilter(this);
}

TFullScreenStage::~TFullScreenStage() {
  FControl.removeEventFilter(this);
  if (!FAbandoned && !FLetGo) PutBack();
}

// Seen before the control handles its new parent: the stage is gone when the control's own
// handling of the move runs.
bool TFullScreenStage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &FControl && event->type() == QEvent::ParentChange && !FLetGo && FControl.parentWidget() != FStage.data()) {
    FLetGo = true;
    FControl.removeEventFilter(this);
    delete FPlaceholder.data();
    if (FStage) {
      // A resize reaching the stage before its deferred deletion must not size a control that now
      // belongs elsewhere.
      static_cast<TStageWindow*>(FStage.data())->Control = nullptr;
      FStage->hide();
      FStage->deleteLater();
    }
  }
  return false;
}

void TFullScreenStage::Abandon() {
  // Keeps the destructor from moving a control that is being destroyed back to its place.
  FAbandoned = true;
  delete FPlaceholder.data();
  // The control is still the stage's child while its destruction runs: the stage goes after it,
  // off the screen at once.
  if (FStage) {
    FStage->hide();
    FStage->deleteLater();
  }
}

void TFullScreenStage::TakeOut(QScreen* screen) {
  QWidget& control = FControl;
  const bool focused = control.hasFocus();

  if (FParent) {
    auto* const placeholder = new TPlaceholder(FParent, control);
    FPlaceholder = placeholder;
    placeholder->stackUnder(&control);  // in the control's place among its siblings, never over it
    auto* const splitter = qobject_cast<QSplitter*>(FParent.data());
    auto* const dock = qobject_cast<QDockWidget*>(FParent.data());
    QLayoutItem* const replaced = FParent->layout() ? FParent->layout()->replaceWidget(&control, placeholder) : nullptr;
    if (replaced) {
      delete replaced;
      FPlace = TPlace::Layout;
    } else if (splitter && splitter->indexOf(&control) >= 0) {
      // Read before the placeholder goes in. A splitter with sizes 200 and 400 then briefly holds
      // three widgets; once the control has left for the stage it holds two again, in the old
      // order, and the same list fits.
      FSplitterSizes = splitter->sizes();
      splitter->insertWidget(splitter->indexOf(&control), placeholder);
      FPlace = TPlace::Splitter;
    } else if (dock && dock->widget() == &control) {
      dock->setWidget(placeholder);
      FPlace = TPlace::Dock;
    }
    // isHidden tells the control's own state, not that of a hidden ancestor as isVisible would;
    // PutBack reads it from the placeholder.
    placeholder->setVisible(!control.isHidden());
  }

  auto* const stage = new TStageWindow(FParent ? FParent->window() : nullptr);
  FStage = stage;
  if (screen) stage->setGeometry(screen->geometry());
  // The stage's own window first: the control's native window moves straight into it.
  stage->winId();
  // windowHandle is null until winId has made the native window, so the screen can be set only
  // after it.
  if (screen) stage->windowHandle()->setScreen(screen);
  control.setParent(stage);
  if (FPlace == TPlace::Splitter) static_cast<QSplitter*>(FParent.data())->setSizes(FSplitterSizes);
  // Set only after the control has moved in: the stage's earlier resizes must not touch it in its
  // old parent, so its first geometry is given by hand.
  stage->Control = &control;
  control.setGeometry(stage->rect());
  control.show();
  stage->showFullScreen();
  stage->raise();
  stage->activateWindow();
  if (focused) control.setFocus(Qt::OtherFocusReason);
}

void TFullScreenStage::PutBack() {
  QWidget& control = FControl;
  const bool focused = control.hasFocus() || (FStage && FStage->isActiveWindow());
  if (FStage) static_cast<TStageWindow*>(FStage.data())->Control = nullptr;
  QWidget* const placeholder = FPlaceholder.data();
  if (FParent && placeholder) {
    switch (FPlace) {
      case TPlace::Layout:
        control.setParent(FParent);
        if (QLayoutItem* const replaced = FParent->layout() ? FParent->layout()->replaceWidget(placeholder, &control) : nullptr)
          delete replaced;
        break;
      case TPlace::Splitter: {
        auto* const splitter = static_cast<QSplitter*>(FParent.data());
        // Read again because the handles may have moved while the control was away. The list is
        // applied only after the placeholder is deleted, when the number of widgets matches it.
        FSplitterSizes = splitter->sizes();
        splitter->insertWidget(splitter->indexOf(placeholder), &control);
        break;
      }
      case TPlace::Dock:
        control.setParent(FParent);
        static_cast<QDockWidget*>(FParent.data())->setWidget(&control);
        break;
      case TPlace::Geometry:
        control.setParent(FParent);
        // The placeholder marks the stacking position, so the control goes next to it before it is
        // deleted.
        control.stackUnder(placeholder);
        break;
    }
    control.setGeometry(placeholder->geometry());
    control.setVisible(!placeholder->isHidden());
    delete placeholder;
    if (FPlace == TPlace::Splitter) static_cast<QSplitter*>(FParent.data())->setSizes(FSplitterSizes);
  } else if (FParent) {
    // With the placeholder gone the old position is unknown, so only the parent is restored.
    control.setParent(FParent);
    control.show();
  }
  delete FStage.data();
  if (focused && control.isVisible()) {
    control.window()->activateWindow();
    control.setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace tk
