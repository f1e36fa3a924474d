#pragma once
// Keeps a native child window where its widget is, and cut to the part of the widget that shows.
//
// A widget with a native window among ancestors that have none (Qt's alien widgets) is drawn by
// the window system, not by the toolkit: the X server moves and clips a child window with its
// parent window, but here the parent window is the top-level one. Qt places the native window
// when the widget itself moves, not when an ancestor does (a splitter's pane, a scroll area's
// content, a layout moving a group box, an MDI sub-window), and it never cuts it at an
// ancestor's edge or below a sibling stacked above. This follows every ancestor and the
// widgets beside each one, whatever kind of container they are, and after each change places
// the window (in the same turn of the message loop) and gives it a shape of the visible part.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <functional>
#include <vector>

class QWidget;

namespace tk {

class TNativePlacement : public QObject {
 public:
  // `moved` is called after the window moved on the screen, `resized` after the placement gave it
  // another size: the toolkit sizes a hidden widget's native window only when it is shown, after
  // the widget heard of its new size.
  TNativePlacement(QWidget& control, std::function<void()> moved, std::function<void()> resized);
  ~TNativePlacement() override;
  TNativePlacement(const TNativePlacement&) = delete;
  TNativePlacement& operator=(const TNativePlacement&) = delete;

  // Follows the control's ancestors as they are now (after the control or one of them changed
  // parent), then places the window.
  void Rewatch();
  // Places and cuts the window for the geometry of the control and its ancestors now.
  void Update();
  // The window was re-created: nothing of what was applied to the old one holds.
  void Forget();
  // The window moved to another parent with the control, keeping its shape: where it is on the
  // screen is to be told again.
  void ForgetScreenPlace();

  // The part of the control that shows, in its own units: inside every ancestor, not below any
  // widget stacked above it or above an ancestor.
  static QRegion VisibleRegion(const QWidget& control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Unwatch();
  void Watch(QWidget* widget);

  QWidget& FControl;
  std::function<void()> FMoved;
  std::function<void()> FResized;
  std::vector<QPointer<QWidget>> FWatched;
  // What was last applied to the window: its place on the screen, in pixels, and its shape.
  QPoint FScreenPlace{-1 << 30, -1 << 30};
  std::vector<QRect> FShape;
  bool FShaped = false;
};

}  // namespace tk
