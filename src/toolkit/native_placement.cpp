#include "native_placement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>

#include "window_system.h"

namespace tk {
namespace {

// Edges in units to edges in pixels, as the toolkit rounds a child window's place.
int pixels(int units, double ratio) { return qRound(units * ratio); }

}  // namespace

TNativePlacement::TNativePlacement(QWidget& control, std::function<void()> moved, std::function<void()> resized)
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

void TNativePlacement::Update() {
  QWidget& control = FControl;
  if (control.isWindow() || control.internalWinId() == 0 || !control.isVisible()) return;
  QWindow* const window = control.windowHandle();
  const QWidget* const nativeParent = control.nativeParentWidget();
  if (!window || !nativeParent) return;

  // Where the widget is in the window that holds it; the toolkit scales it to pixels.
  const QPoint at = control.mapTo(nativeParent, QPoint(0, 0));
  const QRect wanted(at, control.size());
  const bool resized = window->geometry().size() != wanted.size();
  if (window->geometry() != wanted) window->setGeometry(wanted);

  const QRegion visible = VisibleRegion(control);
  if (visible == QRegion(control.rect())) {
    if (FShaped) ShapeNativeWindow(control.internalWinId(), nullptr);
    FShaped = false;
    FShape.clear();
  } else {
    const double ratio = control.devicePixelRatioF();
    const QPoint corner(pixels(at.x(), ratio), pixels(at.y(), ratio));
    std::vector<QRect> shape;
    for (const QRect& part : visible) {
      const QRect area = part.translated(at);
      const QRect inPixels(QPoint(pixels(area.left(), ratio), pixels(area.top(), ratio)) - corner,
                           QPoint(pixels(area.left() + area.width(), ratio), pixels(area.top() + area.height(), ratio)) - corner -
                               QPoint(1, 1));
      if (!inPixels.isEmpty()) shape.push_back(inPixels);
    }
    if (!FShaped || shape != FShape) ShapeNativeWindow(control.internalWinId(), &shape);
    FShaped = true;
    FShape = std::move(shape);
  }

  const QPointF screen = control.mapToGlobal(QPointF(0, 0)) * control.devicePixelRatioF();
  const QPoint place(qFloor(screen.x()), qFloor(screen.y()));
  if (place != FScreenPlace) {
    FScreenPlace = place;
    if (FMoved) FMoved();
  }
  if (resized && FResized) FResized();
}

void TNativePlacement::Forget() {
  FShaped = false;
  FShape.clear();
  FScreenPlace = QPoint(-1 << 30, -1 << 30);
}

void TNativePlacement::ForgetScreenPlace() { FScreenPlace = QPoint(-1 << 30, -1 << 30); }

void TNativePlacement::Unwatch() {
  for (const QPointer<QWidget>& widget : FWatched)
    if (widget) widget->removeEventFilter(this);
  FWatched.clear();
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
