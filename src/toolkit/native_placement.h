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
//
// What it sends the X server needs no answer: the window is placed and cut without waiting (the
// toolkit's own placement of a native child waits for a round trip), and every placement of the
// turn leaves in one flush, posted once.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWindow>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

#include "after_turn.h"

namespace tk {

class TNativePlacement : public QObject {
 public:
  // `moved` is called after the window moved on the screen: with the shift in pixels when it
  // moved inside its native parent and that parent stayed where it was, so that the new place
  // follows from the old one; with none when the parent moved (or nothing is known yet), where
  // only the X server knows the place: then once the turn's placements reached it. `resized` is
  // called after the placement gave it another size in pixels (a screen of another density).
  using TMoved = std::function<void(std::optional<QPoint> shift)>;
  TNativePlacement(QWidget& control, TMoved moved, std::function<void()> resized);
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
  // The control's size in pixels, as its native window is given it (each side rounded, as the
  // toolkit scales a child window's size).
  static QSize Pixels(const QWidget& control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Unwatch();
  void Watch(QWidget* widget);
  void FlushLater();
  void Flush();
  // `moved` without a shift once this turn's placements reached the X server.
  void AskPlaceAfterFlush();
  bool AtPlacement(const QRect& reported) const;

  QWidget& FControl;
  TMoved FMoved;
  std::function<void()> FResized;
  std::vector<QPointer<QWidget>> FWatched;
  // The control's own native window, whose move and resize notifications are the X server's echo
  // of placements, read later: they are not handed to the toolkit (see eventFilter).
  QPointer<QWindow> FWindow;
  // What was last applied to the window: its place and size in its native parent, in pixels
  // (none: nothing yet), that parent's place on the screen as the toolkit knows it, and its shape.
  QRect FPlaced;
  QPoint FParentPlace;
  std::vector<QRect> FShape;
  bool FShaped = false;
  TAfterTurn FFlush{*this, [this] { Flush(); }};  // the turn's placements in one flush
  bool FPlaceAsked = false;
};

}  // namespace tk
