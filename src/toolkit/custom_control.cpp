#include "custom_control.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include "guard.h"
#include "native_placement.h"
#include "window_system.h"

namespace tk {
namespace {

TMouseButton buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

TShiftState shiftOf(Qt::KeyboardModifiers modifiers) {
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::AltModifier),
          modifiers.testFlag(Qt::ControlModifier)};
}

// Aligned controls take their parent's edges in the order they were made.
std::uint64_t lastCreationOrder = 0;

}  // namespace

TCustomControl::TCustomControl(QWidget* parent)
    : QWidget(parent),
      FCreationOrder(++lastCreationOrder),
      FPlacement(std::make_unique<TNativePlacement>(
          *this,
          [this](std::optional<QPoint> shift) { Guarded([&] { shift ? WindowShifted(*shift) : WindowMoved(); }); },
          [this] { Guarded([this] { Resize(); }); })) {
  JoinParent();
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_DontCreateNativeAncestors);
  SetControlStyle(FControlStyle);
}

TCustomControl::~TCustomControl() { FDestroying = true; }

void TCustomControl::SetControlStyle(TControlStyle style) {
  FControlStyle = style;
  const bool opaque = style & csOpaque;
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  setAttribute(Qt::WA_NoSystemBackground, opaque);
  setAttribute(Qt::WA_AcceptTouchEvents, (style & csGestures) != 0);
}

void TCustomControl::SetDesigning(bool value) {
  FDesigning = value;
  KeepNativeWindow();
}

// The control asks for a native window of its own unless it can have none.
void TCustomControl::KeepNativeWindow() {
  setAttribute(Qt::WA_NativeWindow, !Windowless());
  setAttribute(Qt::WA_PaintOnScreen, !Windowless());
}

// A graphics view draws an embedded widget's window into its scene, off the screen: a native
// child window there would be a window of its own on the screen, at the screen's corner. The
// proxy polishes the widgets it embeds before it shows them, and a control given to such a
// window changes parent: both come here before a native window is made.
void TCustomControl::CheckOffScreenHost() {
  const QWidget* const top = window();
  const bool offScreen = top->graphicsProxyWidget() != nullptr || top->testAttribute(Qt::WA_DontShowOnScreen);
  if (offScreen == FOffScreen) return;
  FOffScreen = offScreen;
  if (offScreen && HandleAllocated()) DestroyHandle();
  KeepNativeWindow();
  if (offScreen) Guarded([this] { WindowUnavailable(); });
}

void TCustomControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  if (FAlign == alNone) RebaseAnchoring();
  ArrangeControlsOf(parentWidget());
}

void TCustomControl::SetAnchors(TAnchors value) {
  FAnchors = value;
  RebaseAnchoring();
}

void TCustomControl::JoinParent() {
  WatchParent(parentWidget());
  RebaseAnchoring();
}

std::uintptr_t TCustomControl::Handle() {
  const WId id = winId();  // creates the native window when needed
  if (!FHookedWindow) WindowCreated();
  return static_cast<std::uintptr_t>(id);
}

bool TCustomControl::HandleAllocated() const { return internalWinId() != 0; }

QSize TCustomControl::NativePixels() const { return TNativePlacement::Pixels(*this); }

void TCustomControl::RecreateWnd() {
  DestroyHandle();
  Handle();
}

void TCustomControl::WindowCreated() {
  FHookedWindow = true;
  SyncWindowSystem();
  Guarded([this] { CreateWnd(); });
}

void TCustomControl::DestroyHandle() {
  if (!HandleAllocated()) return;
  if (FHookedWindow) {
    FHookedWindow = false;
    Guarded([this] { DestroyWnd(); });
  }
  destroy(true, true);
}

// The toolkit moves a native child window to its new parent's window (an X reparent) and keeps
// it, with whatever was made on it. Two cases keep nothing: a control that became a top-level
// window itself is no child window any more (re-created, as RecreateWnd does), and a new parent
// whose window did not exist yet leaves the child window under the screen's root, so the new
// window is asked for and the child moved into it.
void TCustomControl::KeepWindowOnNewParent() {
  if (FDestroying) return;
  if (FHookedWindow && internalWinId() != FWindowBeforeParentChange) {
    // Another window (or none) came back: what was made on the old one goes.
    FHookedWindow = false;
    Guarded([this] { DestroyWnd(); });
    if (HandleAllocated()) WindowCreated();
    return;
  }
  if (!HandleAllocated()) return;
  if (isWindow()) {
    DestroyHandle();
    return;
  }
  QWidget* const nativeParent = nativeParentWidget();
  QWindow* const window = windowHandle();
  if (!nativeParent || !window) return;
  nativeParent->winId();
  if (window->parent() != nativeParent->windowHandle()) window->setParent(nativeParent->windowHandle());
  FPlacement->ForgetScreenPlace();
  Guarded([this] { WindowReparented(); });
}

void TCustomControl::ReceiveAllInput() {
  FHoverInput = true;
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

bool TCustomControl::event(QEvent* event) {
  if (const auto input = NativeInputOf(*this, *event)) Guarded([&] { NativeInput(*input); });
  switch (event->type()) {
    case QEvent::WinIdChange:
      // The toolkit created a native window (or lost one without asking us first).
      if (internalWinId() != 0) {
        // Moving to another parent, the toolkit hands the same window back: its shape holds.
        if (!FChangingParent || internalWinId() != FWindowBeforeParentChange) FPlacement->Forget();
        FPlacement->Rewatch();
        if (!FHookedWindow) WindowCreated();
      } else if (FHookedWindow && !FDestroying && !FChangingParent) {
        FHookedWindow = false;
        Guarded([this] { DestroyWnd(); });
      }
      break;
    case QEvent::ParentAboutToChange:
      // The toolkit takes the window's id away while it moves the window to the new parent and
      // gives the same one back: whether the window was kept is decided once it is there.
      FChangingParent = true;
      FWindowBeforeParentChange = internalWinId();
      break;
    case QEvent::Polish:
      CheckOffScreenHost();
      break;
    case QEvent::ParentChange:
      FChangingParent = false;
      CheckOffScreenHost();
      KeepWindowOnNewParent();
      FPlacement->Rewatch();
      JoinParent();
      if (FAlign != alNone) ArrangeControlsOf(parentWidget());
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ZOrderChange:
      FPlacement->Update();
      break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (FAlign != alNone) ArrangeControlsOf(parentWidget());
      break;
    case QEvent::ScreenChangeInternal:
      // On a screen of another pixel density the toolkit keeps a child window's pixels: the
      // placement gives it its size in pixels there, then the control goes the way of a resize.
      FPlacement->Update();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TCustomControl::paintEvent(QPaintEvent*) {
  try {
    Paint();
  } catch (...) {
    HandleExceptionLater(std::current_exception());
  }
}

// The toolkit goes on with the control after its resize event, so OnResize, whose handler may
// delete the control, its parent or its form, comes right after that: once for the sizes the
// control took in one turn of the message loop.
void TCustomControl::Resize() { FResizeAfterTurn.Ask(); }

void TCustomControl::RaiseResize() {
  Guarded([this] { Raise(OnResize, this); });
}

void TCustomControl::resizeEvent(QResizeEvent*) {
  Guarded([this] { Resize(); });
}

void TCustomControl::mousePressEvent(QMouseEvent* event) {
  FClickPending = event->button() == Qt::LeftButton;
  Guarded([&] {
    const QPoint at = event->position().toPoint();
    Raise(OnMouseDown, this, buttonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y());
  });
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = FClickPending && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FClickPending = false;
  Guarded([&] {
    const QPoint at = event->position().toPoint();
    if (!Raise(OnMouseUp, this, buttonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y())) return;
    if (click && (FControlStyle & csClickEvents)) Raise(OnClick, this);
  });
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPointer<QWidget> alive(this);
  Guarded([&] {
    if (FControlStyle & csDoubleClicks) Raise(OnDblClick, this);
  });
  if (alive) mousePressEvent(event);
}

void TCustomControl::mouseMoveEvent(QMouseEvent* event) {
  if (FHoverInput && event->buttons() == Qt::NoButton) return;
  Guarded([&] {
    const QPoint at = event->position().toPoint();
    Raise(OnMouseMove, this, shiftOf(event->modifiers()), at.x(), at.y());
  });
}

}  // namespace tk
