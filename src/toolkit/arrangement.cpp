// Arranging a parent's controls by their Align and Anchors whenever the parent is resized: the
// part of TCustomControl (custom_control.h) that places its siblings.
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "custom_control.h"

namespace tk {
namespace {

constexpr const char* WatcherName = "tk-arrangement";

// Belongs to the parent as a child object, so Qt deletes it with the parent; its object name is
// how WatchParent finds that one is already there.
class ParentWatcher : public QObject {
 public:
  explicit ParentWatcher(QWidget* parent) : QObject(parent) {
    setObjectName(WatcherName);
    parent->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == parent()) TCustomControl::ArrangeControlsOf(static_cast<QWidget*>(watched));
    // False lets the resize go on to the parent's own handling.
    return false;
  }
};

std::vector<TCustomControl*> controlsOf(QWidget* parent) {
  std::vector<TCustomControl*> controls;
  for (QObject* child : parent->children())
    if (auto* control = qobject_cast<TCustomControl*>(child)) controls.push_back(control);
  return controls;
}

// One axis of anchoring: the position and length for a parent length changed from `before` to
// `after`, keeping the distance to the near edge, the far edge, both, or the centre's proportion.
std::pair<int, int> anchorAxis(int position, int length, int before, int after, bool near, bool far) {
  // Example: position 10, length 50, parent 200 to 300. Both edges give 10 and 150, far alone 110
  // and 50, near alone 10 and 50. With neither, the centre moves from 35 to 52.5, so the position
  // is 27.5, rounded to 28.
  const int delta = after - before;
  if (near && far) return {position, std::max(0, length + delta)};
  if (far) return {position + delta, length};
  if (near) return {position, length};
  const double centre = position + length / 2.0;
  // A parent length of 0 has no proportion to keep, so the centre shifts by half the growth
  // instead.
  const double moved = before > 0 ? centre * after / before : centre + delta / 2.0;
  return {static_cast<int>(std::lround(moved - length / 2.0)), length};
}

}  // namespace

void TCustomControl::WatchParent(QWidget* parent) {
  if (parent && !parent->findChild<ParentWatcher*>(WatcherName, Qt::FindDirectChildrenOnly)) new ParentWatcher(parent);
}

// Makes the present geometry and parent size the starting point for later anchoring. A control
// without a parent is left invalid, and the first arrangement that meets it under one takes the
// starting point then.
void TCustomControl::RebaseAnchoring() {
  auto& base = FAnchorBase;
  const QWidget* parent = parentWidget();
  base.valid = parent != nullptr;
  base.geometry = base.applied = geometry();
  base.parent = base.lastParent = parent ? parent->size() : QSize();
}

void TCustomControl::RebaseControlsOf(QWidget* parent) {
  for (TCustomControl* control : controlsOf(parent)) control->RebaseAnchoring();
}

// Works in two passes: aligned controls take their strips off the free rectangle, then unaligned
// ones follow their anchors against the parent's full size. In a 400 by 300 parent, a top strip of
// 30, a bottom one of 20 and a left one of 100 leave the client control 300 by 250 at (100, 30).
void TCustomControl::ArrangeControlsOf(QWidget* parent) {
  if (!parent) return;
  std::vector<TCustomControl*> controls = controlsOf(parent);
  // Qt reorders a parent's children when one is raised or lowered, so creation order decides which
  // of two controls with the same alignment lies nearer the edge.
  std::sort(controls.begin(), controls.end(),
            [](const TCustomControl* a, const TCustomControl* b) { return a->FCreationOrder < b->FCreationOrder; });

  // What the aligned controls leave free, as edges (right and bottom exclusive).
  int left = 0, top = 0, right = parent->width(), bottom = parent->height();
  const auto place = [](TCustomControl* control, int x, int y, int w, int h) {
    const QRect wanted(x, y, std::max(0, w), std::max(0, h));
    if (control->geometry() != wanted) control->setGeometry(wanted);
  };
  for (const auto align : {TCustomControl::alTop, TCustomControl::alBottom, TCustomControl::alLeft,
                           TCustomControl::alRight, TCustomControl::alClient}) {
    for (TCustomControl* control : controls) {
      // Hidden controls take no space, so the others close up over them.
      if (control->FAlign != align || control->isHidden()) continue;
      switch (align) {
        case TCustomControl::alTop:
          place(control, left, top, right - left, control->height());
          // The height is read back after placing, because a minimum or maximum size can make it
          // differ from the one asked for.
          top += control->height();
          break;
        case TCustomControl::alBottom:
          place(control, left, bottom - control->height(), right - left, control->height());
          bottom -= control->height();
          break;
        case TCustomControl::alLeft:
          place(control, left, top, control->width(), bottom - top);
          left += control->width();
          break;
        case TCustomControl::alRight:
          place(control, right - control->width(), top, control->width(), bottom - top);
          right -= control->width();
          break;
        default:
          // The free rectangle is not reduced, so several client controls would each get the same
          // area.
          place(control, left, top, right - left, bottom - top);
          break;
      }
    }
  }

  const QSize size = parent->size();
  for (TCustomControl* control : controls) {
    if (control->FAlign != TCustomControl::alNone) continue;
    auto& base = control->FAnchorBase;
    if (!base.valid) {
      control->RebaseAnchoring();
      continue;
    }
    if (control->geometry() != base.applied) {  // moved or sized by someone else since
      base.geometry = control->geometry();
      // The new geometry was set while the parent had the size of the last arrangement, so growth
      // counts from there. If that was 300 wide and the parent is now 350, the control follows 50,
      // not the whole change since the first starting point.
      base.parent = base.lastParent;
    }
    const TCustomControl::TAnchors anchors = control->FAnchors;
    // Computing from the starting point and not from the last result keeps rounding and clipping
    // from adding up: a control 50 wide, anchored on both sides and squeezed to 0, gets its 50
    // back when the parent returns to its old width.
    const QRect g = base.geometry;
    const auto [x, w] = anchorAxis(g.x(), g.width(), base.parent.width(), size.width(),
                                   anchors.testFlag(TCustomControl::akLeft), anchors.testFlag(TCustomControl::akRight));
    const auto [y, h] = anchorAxis(g.y(), g.height(), base.parent.height(), size.height(),
                                   anchors.testFlag(TCustomControl::akTop), anchors.testFlag(TCustomControl::akBottom));
    const QRect wanted(x, y, w, h);
    if (control->geometry() != wanted) control->setGeometry(wanted);
    // The real geometry is stored, not the wanted one; otherwise a size limit that changed it
    // would look like a move by someone else next time.
    base.applied = control->geometry();
    base.lastParent = size;
  }
}

}  // namespace tk
