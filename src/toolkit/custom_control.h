#pragma once
// A windowed custom control: a widget with its own native child window, created and destroyed
// by the toolkit, with a hook right after the window is created and one right before it is
// destroyed (also when the control changes parent, which re-creates the window), and a paint
// hook with opaque painting and no Qt paint engine on the window.
#include <QWidget>

#include <cstdint>

#include "events.h"

namespace tk {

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

 public:
  explicit TCustomControl(QWidget* parent = nullptr);
  ~TCustomControl() override;

  // The native window handle; asking for it creates the window when it does not exist yet.
  std::uintptr_t Handle();
  bool HandleAllocated() const;
  // Destroys the native window (running the hook before) and creates a new one.
  void RecreateWnd();

  // True from the start of the control's destruction.
  bool Destroying() const { return FDestroying; }

  TControlStyle ControlStyle() const { return FControlStyle; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  QPaintEngine* paintEngine() const override { return nullptr; }

 protected:
  void SetControlStyle(TControlStyle style);

  // Called right after the toolkit created the native window.
  virtual void CreateWnd() {}
  // Called right before the toolkit destroys the native window while the control lives on.
  virtual void DestroyWnd() {}
  // Called when the window needs painting.
  virtual void Paint() {}
  // Runs first when a derived class starts its destruction (call MarkDestroying first).
  virtual void BeforeDestruction() {}
  // Sets the destroying state; derived destructors call it before anything else.
  void MarkDestroying() { FDestroying = true; }

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void WindowCreated();
  void DestroyHandle();

  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
  bool FDestroying = false;
  bool FHookedWindow = false;  // the creation hook ran for the current native window
  bool FClickPending = false;
};

}  // namespace tk
