#pragma once
// A windowed custom control: a widget with its own native child window, created and destroyed
// by the toolkit, with a hook right after the window is created and one right before it is
// destroyed, one after the window moved to another parent with the control (kept, not
// re-created, unless the control became a top-level window itself), a paint hook
// with opaque painting and no Qt paint engine on the window, and a resize hook. `Align` and
// `Anchors` make the control follow its parent's size.
#include <QRect>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <utility>

#include "after_turn.h"
#include "events.h"
#include "native_input.h"

namespace tk {

class TNativePlacement;

// The control's style, as controls of the older toolkit state it. csAcceptsControls and
// csCaptureMouse are kept for programs written against that toolkit and change nothing here:
// every Qt widget may hold children, and the window system gives a control the pointer from a
// press to its release anyway. The others set the widget's attributes (SetControlStyle) or say
// which clicks it raises.
enum TControlStyleFlag : unsigned {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csClickEvents = 1u << 2,
  csOpaque = 1u << 3,
  csDoubleClicks = 1u << 4,
  csGestures = 1u << 5,
};
using TControlStyle = unsigned;

class TCustomControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)
  Q_PROPERTY(TAnchors Anchors READ Anchors WRITE SetAnchors)

 public:
  // Aligned controls take the parent's edges in creation order: first every top one, then the
  // bottom, left and right ones in what is left; a client one takes the rest.
  enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
  Q_ENUM(TAlign)
  // The parent edges an unaligned control keeps its distance to when the parent is resized:
  // left + right make the width follow, right alone moves it along, neither keeps its centre
  // at the same proportion of the parent.
  enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
  Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
  Q_FLAG(TAnchors)

  explicit TCustomControl(QWidget* parent = nullptr);
  ~TCustomControl() override;

  // The native window handle; asking for it creates the window when it does not exist yet.
  std::uintptr_t Handle();
  bool HandleAllocated() const;
  // Destroys the native window (running the hook before) and creates a new one.
  void RecreateWnd();

  // True from the start of the control's destruction.
  bool Destroying() const { return FDestroying; }
  // Calls one of the control's handlers (a copy: it may replace itself); false when the handler
  // deleted the control (itself, its parent or its form), after which nothing of it may be
  // touched. Deleting a control from its own events is as safe as Qt's deleteLater.
  template <typename Handler, typename... Args>
  bool Raise(const Handler& handler, Args&&... args) {
    if (!handler) return true;
    const QPointer<QWidget> alive(this);
    const Handler copy = handler;
    copy(std::forward<Args>(args)...);
    return !alive.isNull();
  }
  // True while the control sits on a form being designed (in Qt Designer): it then has no native
  // window of its own and paints a placeholder with Qt's painter. Set right after construction.
  bool Designing() const { return FDesigning; }
  void SetDesigning(bool value);
  // True while the control sits on a window drawn off the screen, where no native window of its
  // own can show: a widget embedded in a graphics view (QGraphicsProxyWidget) is drawn into the
  // scene, or one marked Qt::WA_DontShowOnScreen. It then has no native window and paints with
  // Qt's painter, as while designing.
  bool OffScreen() const { return FOffScreen; }

  TControlStyle ControlStyle() const { return FControlStyle; }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  // Raised after the control's size changed.
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  QPaintEngine* paintEngine() const override { return Windowless() ? QWidget::paintEngine() : nullptr; }

  // Arranging a parent's controls (arrangement.cpp): places its aligned controls along its edges
  // and moves or sizes its anchored ones for its current size.
  static void ArrangeControlsOf(QWidget* parent);
  // Anchoring of every control of the parent starts afresh, after the parent and its controls were
  // rescaled together.
  static void RebaseControlsOf(QWidget* parent);

 protected:
  void SetControlStyle(TControlStyle style);

  // Called right after the toolkit created the native window.
  virtual void CreateWnd() {}
  // Called right before the toolkit destroys the native window while the control lives on.
  virtual void DestroyWnd() {}
  // Called when the window needs painting.
  virtual void Paint() {}
  // Called after the control's size changed; raises OnResize once the toolkit is done with it.
  virtual void Resize();
  // Runs first when a derived class starts its destruction (call MarkDestroying first).
  virtual void BeforeDestruction() {}
  // Every input of the control also goes to NativeInput: the pointer's motion over it (not only
  // during a drag, though OnMouseMove still fires only then), and the keyboard, which it takes on
  // a click and by Tab (a focus policy the program may change).
  void ReceiveAllInput();
  // Called with each input the control receives, before the toolkit handles it.
  virtual void NativeInput(const TNativeInput&) {}
  // Called after the native window moved on the screen, with its form or inside it.
  virtual void WindowMoved() {}
  // Called after the control changed parent and kept its native window, now a child of the new
  // parent's window (in another form, perhaps on another screen); it is hidden until shown there.
  virtual void WindowReparented() {}
  // Called instead when it moved inside its form by `pixels`, the form staying where it was: its
  // new place on the screen is the old one shifted.
  virtual void WindowShifted(const QPoint& pixels) {
    (void)pixels;
    WindowMoved();
  }
  // The size in pixels the native window is given for the control's size.
  QSize NativePixels() const;
  // Called when the control lands on a window drawn off the screen (see OffScreen).
  virtual void WindowUnavailable() {}
  // Designing or off the screen: no native window of its own.
  bool Windowless() const { return FDesigning || FOffScreen; }
  // Sets the destroying state; derived destructors call it before anything else.
  void MarkDestroying() { FDestroying = true; }

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void WindowCreated();
  void DestroyHandle();
  void JoinParent();
  void CheckOffScreenHost();
  void KeepNativeWindow();
  void KeepWindowOnNewParent();
  void RaiseResize();

  // Arranges the parent's controls whenever it is resized (once per parent, however many ask).
  static void WatchParent(QWidget* parent);
  // Anchoring of the control starts afresh from its geometry and its parent's size now.
  void RebaseAnchoring();

  // Where anchoring starts from: the control's geometry at a parent size, and what anchoring
  // last gave it (a geometry that differs from it was set by someone else and starts afresh).
  struct TAnchorBase {
    bool valid = false;
    QRect geometry;
    QSize parent;
    QRect applied;
    QSize lastParent;
  };
  TAnchorBase FAnchorBase;
  TAlign FAlign = alNone;
  TAnchors FAnchors = TAnchors(akLeft | akTop);
  std::uint64_t FCreationOrder = 0;

  // Keeps the native window where the control is, cut to what shows of it.
  std::unique_ptr<TNativePlacement> FPlacement;
  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
  bool FDestroying = false;
  bool FDesigning = false;
  bool FOffScreen = false;
  bool FHookedWindow = false;  // the creation hook ran for the current native window
  bool FChangingParent = false;  // between ParentAboutToChange and ParentChange
  WId FWindowBeforeParentChange = 0;
  bool FClickPending = false;
  // OnResize, raised once for the sizes of a turn.
  TAfterTurn FResizeAfterTurn{*this, [this] { RaiseResize(); }};
  bool FHoverInput = false;  // the pointer is tracked for NativeInput, not for OnMouseMove
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCustomControl::TAnchors)

}  // namespace tk
