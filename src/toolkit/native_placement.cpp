#include "native_placement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "window_system.h"

namespace tk {
namespace {

// Edges in units to edges in pixels, as the toolkit rounds a child window's place.
int pixels(int units, double ratio) { return qRound(units * ratio); }

}  // namespace

TNativePlacement::TNativePlacement(QWidget& control, TMoved moved, std::function<void()> resized)
    : FControl(control), FMoved(std::move(moved)), FResized(std::move(resized)) {}

TNativePlacement::~TNativePlacement() { Unwatch(); }

QRegion TNativePlacement::VisibleRegion(const QWidget& control) {
  QRegion visible(control.rect());
  QPoint origin(0, 0);  // the top left corner of `child`, in the control's units
  for (const QWidget* child = &control; !child->isWindow() && !visible.isEmpty();) {
    const QWidget* const parent = child->parentWidget();
    if (!parent) break;
    origin -= child->pos();  // now the parent's corner
    visible &= QRect(origin, parent->size());
    if (!parent->mask().isEmpty()) visible &= parent->mask().translated(origin);
    // A parent's children are kept in stacking order: those after `child` are drawn over it.
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(child)) + 1; i > 0 && i < siblings.size(); ++i) {
      const QObject* const object = siblings.at(i);
      if (!object || !object->isWidgetType()) continue;
      const auto* const sibling = static_cast<const QWidget*>(object);
      if (sibling->isWindow() || sibling->isHidden()) continue;
      visible -= sibling->mask().isEmpty() ? QRegion(sibling->geometry().translated(origin))
                                           : sibling->mask().translated(origin + sibling->pos());
    }
    child = parent;
  }
  return visible;
}

QSize TNativePlacement::Pixels(const QWidget& control) {
  const double ratio = control.devicePixelRatioF();
  return {pixels(control.width(), ratio), pixels(control.height(), ratio)};
}

void TNativePlacement::Update() {
  QWidget& control = FControl;
  if (control.isWindow() || control.internalWinId() == 0 || !control.isVisible()) return;
  const QWidget* const nativeParent = control.nativeParentWidget();
  if (!control.windowHandle() || !nativeParent) return;

  // Where the widget is in the window that holds it, in pixels as the toolkit scales a child
  // window's geometry (corner and size each rounded).
  const double ratio = control.devicePixelRatioF();
  const QPoint at = control.mapTo(nativeParent, QPoint(0, 0));
  const QPoint corner(pixels(at.x(), ratio), pixels(at.y(), ratio));
  const QRect placed(corner, Pixels(control));
  const QRect before = std::exchange(FPlaced, placed);
  const bool resized = before.isValid() && placed.size() != before.size();
  if (placed != before) {
    PlaceNativeWindow(control.internalWinId(), placed);
    FlushLater();
  }

  const QRegion visible = VisibleRegion(control);
  if (visible == QRegion(control.rect())) {
    if (FShaped) {
      ShapeNativeWindow(control.internalWinId(), nullptr);
      FlushLater();
    }
    FShaped = false;
    FShape.clear();
  } else {
    std::vector<QRect> shape;
    for (const QRect& part : visible) {
      const QRect area = part.translated(at);
      const QRect inPixels(QPoint(pixels(area.left(), ratio), pixels(area.top(), ratio)) - corner,
                           QPoint(pixels(area.left() + area.width(), ratio), pixels(area.top() + area.height(), ratio)) - corner -
                               QPoint(1, 1));
      if (!inPixels.isEmpty()) shape.push_back(inPixels);
    }
    if (!FShaped || shape != FShape) {
      ShapeNativeWindow(control.internalWinId(), &shape);
      FlushLater();
    }
    FShaped = true;
    FShape = std::move(shape);
  }

  // Inside a native parent that stayed where it was, the window's new place on the screen is its
  // old one shifted as much as it moved in that parent; otherwise the X server is asked.
  const QPointF parentOnScreen = nativeParent->mapToGlobal(QPointF(0, 0)) * ratio;
  const QPoint parentPlace(qFloor(parentOnScreen.x()), qFloor(parentOnScreen.y()));
  if (!before.isValid() || parentPlace != FParentPlace) {
    FParentPlace = parentPlace;
    AskPlaceAfterFlush();
  } else if (corner != before.topLeft()) {
    if (FMoved) FMoved(corner - before.topLeft());
  }
  if (resized && FResized) FResized();
}

// A geometry the toolkit reports in its units, against the last placement in pixels: the same
// when each edge is within the rounding of a unit to pixels.
bool TNativePlacement::AtPlacement(const QRect& reported) const {
  const double ratio = FControl.devicePixelRatioF();
  const int slack = ratio == 1.0 ? 0 : static_cast<int>(std::ceil(ratio));
  const auto near = [slack](int a, int b) { return std::abs(a - b) <= slack; };
  return near(pixels(reported.x(), ratio), FPlaced.x()) && near(pixels(reported.y(), ratio), FPlaced.y()) &&
         near(pixels(reported.width(), ratio), FPlaced.width()) && near(pixels(reported.height(), ratio), FPlaced.height());
}

// Every placement of a turn of the message loop goes to the X server together, once the turn's
// events are handled.
void TNativePlacement::FlushLater() { FFlush.Ask(); }

void TNativePlacement::Flush() {
  FlushWindowSystem();
  // The X server is asked where the window is on another connection than the one that placed
  // it: only once it has carried out the placement does its answer hold.
  if (std::exchange(FPlaceAsked, false)) {
    SyncWindowSystem();
    if (FMoved) FMoved(std::nullopt);
  }
}

void TNativePlacement::AskPlaceAfterFlush() {
  FPlaceAsked = true;
  FlushLater();
}

void TNativePlacement::Forget() {
  FShaped = false;
  FShape.clear();
  FPlaced = QRect();
}

// In another parent the window is placed again and its place on the screen asked of the X server.
void TNativePlacement::ForgetScreenPlace() { FPlaced = QRect(); }

void TNativePlacement::Unwatch() {
  for (const QPointer<QWidget>& widget : FWatched)
    if (widget) widget->removeEventFilter(this);
  FWatched.clear();
  if (FWindow) FWindow->removeEventFilter(this);
  FWindow = nullptr;
}

void TNativePlacement::Watch(QWidget* widget) {
  widget->installEventFilter(this);  // installed once, however often asked
  // Widgets come and go beside the ancestors for as long as the program runs: the ones gone are
  // let go of before the list grows.
  if (FWatched.size() == FWatched.capacity()) std::erase_if(FWatched, [](const QPointer<QWidget>& w) { return w.isNull(); });
  if (std::find(FWatched.begin(), FWatched.end(), widget) == FWatched.end()) FWatched.emplace_back(widget);
}

// Every ancestor, and every widget beside one (the widgets that may be stacked over it or change
// its place): a new child of an ancestor is followed as soon as it is added.
void TNativePlacement::Rewatch() {
  Unwatch();
  FWindow = FControl.windowHandle();
  if (FWindow) FWindow->installEventFilter(this);
  for (QWidget* ancestor = FControl.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    Watch(ancestor);
    for (QObject* child : ancestor->children())
      if (child && child->isWidgetType() && child != &FControl && !static_cast<QWidget*>(child)->isAncestorOf(&FControl))
        Watch(static_cast<QWidget*>(child));
    if (ancestor->isWindow()) break;
  }
  Update();
}

bool TNativePlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWindow) {
    // The X server's notifications of the window's place and size come after the placement, and
    // during a drag after later placements: the toolkit would move or size the control to where
    // its window was a step earlier (in its ancestors' current places). The control's geometry
    // decides where its window goes, never the other way round. The toolkit also places the
    // window itself now and then from its own record of it (showing it, giving it another
    // parent), which does not know the placements made here: a window reported anywhere but at
    // the last placement is placed there again.
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize) return false;
    if (FPlaced.isValid() && FControl.internalWinId() != 0 && !AtPlacement(FWindow->geometry())) {
      PlaceNativeWindow(FControl.internalWinId(), FPlaced);
      FlushLater();
    }
    return true;
  }
  switch (event->type()) {
    case QEvent::ParentChange:
      // The line of ancestors changed.
      if (static_cast<QWidget*>(watched)->isAncestorOf(&FControl)) Rewatch();
      break;
    case QEvent::ChildAdded: {
      // A widget beside an ancestor, which may be stacked over it once it is shown.
      QObject* const child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(&FControl)) Watch(static_cast<QWidget*>(child));
      break;
    }
    case QEvent::ChildRemoved:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    // QWidget::setMask sends no event, and the repaint it asks for may be all over the control's
    // own window, which the toolkit leaves out: a paint need not follow. What always follows is
    // the form's request to update (posted at most once per batch of changes to what it shows),
    // which reaches its top-level widget, the last ancestor watched: the cut is checked again
    // there; nothing reaches the X server while it stays the same.
    case QEvent::UpdateRequest:
      Update();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace tk
