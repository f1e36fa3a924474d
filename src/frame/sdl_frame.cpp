#include "sdl_frame.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "binding/sdl.h"
#include "binding/sdl_additions.h"
#include "binding/sdl_input.h"
#include "binding/windows/sdl_window_calls.h"
#include "hosted_clipboard.h"
#include "hosted_drops.h"
#include "hosted_full_screen.h"
#include "hosted_key_releases.h"
#include "hosted_text_input.h"
#include "input_kind.h"
#include "mailbox_display.h"
#include "toolkit/debug_output.h"
#include "toolkit/exceptions.h"
#include "toolkit/full_screen_stage.h"
#include "toolkit/guard.h"
#include "toolkit/input_method_target.h"
#include "toolkit/pointer_handover.h"
#include "toolkit/server_turn.h"
#include "toolkit/window_system.h"

// Every SDL call here is the binding's (sdl::SDL_...), which gives the older generation's view:
// windows and textures by id, a current renderer. SDL 2's own functions of the same names
// (::SDL_...) are never called from the frame; note that sdl::SDL_RenderDrawRect fills.

TSdlFrame::TSdlFrame(QWidget* AOwner)
    : tk::TCustomControl(AOwner), FTimer(std::make_unique<tk::TTimer>()), FSizeTimer(std::make_unique<QTimer>()) {
  FSizeTimer->setSingleShot(true);
  QObject::connect(FSizeTimer.get(), &QTimer::timeout, this, [this] { tk::Guarded([this] { HandOverSize(); }); });
  FTimer->SetInterval(100);
  AttachTimerHandler();
  SetControlStyle(tk::csCaptureMouse | tk::csClickEvents | tk::csOpaque | tk::csDoubleClicks | tk::csGestures);
  ReceiveAllInput();
  const auto window = [this] { return FWindowID; };
  TakeDropsForHostedCode(*this, window);
  FComposition = &ComposeForHostedCode(*this, window);
  FKeyReleases = &SettleKeyReleasesOf(*this, window);
  FPosted = std::make_unique<TMailboxDisplay>();
}

TSdlFrame::~TSdlFrame() {
  MarkDestroying();
  FPosted->Close();
  BeforeDestruction();
  if (FFullScreen) FFullScreen->Abandon();
  // The toolkit destroys the native window after this destructor; an SDL window left on a
  // vanished native window would fail at the next SDL call, so the SDL side goes first.
  ReleaseSdlWindow();
}

void TSdlFrame::AttachTimerHandler() {
  FTimer->SetOnTimer([this](tk::TObject* sender) { TimerTick(sender); });
}

void TSdlFrame::CreateWnd() {
  // A new window gets the tick handler back, so Active and Framerate work again after re-creation.
  AttachTimerHandler();
  if (!tk::NativeWindowsAreX11()) {
    ReportForeignWindowSystem();
    return;
  }
  // The video sub-system is started by the first frame that gets a native window; the binding
  // stops it when the program ends, after every frame is gone (sdl.h).
  if (sdl::SDL_WasInit(sdl::SDL_VIDEO_SUBSYSTEM) != sdl::SDL_VIDEO_SUBSYSTEM) {
    tk::InstallXErrorHandler();
    LeaveInputMethodToToolkit();
    sdl::SDL_InitSubSystem(sdl::SDL_VIDEO_SUBSYSTEM);
  }
  CreateSdlWindow();
}

// SDL draws on X11 windows only. The toolkit runs on X11 wherever it can (through XWayland on a
// Wayland desktop); a program that insists on another window system gets one clear line and no
// SDL call on its windows. That it was said is kept on the application object, for its life.
void TSdlFrame::ReportForeignWindowSystem() {
  static constexpr const char* Reported = "sdlframe-reported-foreign-window-system";
  QCoreApplication* const application = QCoreApplication::instance();
  if (!application || application->property(Reported).toBool()) return;
  application->setProperty(Reported, true);
  tk::OutputDebugString("TSdlFrame cannot draw: the window system is \"" + tk::PlatformName() +
                        "\", and SDL draws on X11 windows only; run the program on X11 (-platform xcb, "
                        "which also works on Wayland desktops through XWayland)");
}

bool TSdlFrame::CreateSdlWindow() {
  if (FWindowID == 0) FWindowID = sdl::SDL_CreateWindowFrom(static_cast<std::uintptr_t>(internalWinId()), FRendererType != rtSoftware);
  if (FWindowID == 0) {
    tk::OutputDebugString(sdl::SDL_GetError());
    return false;
  }
  ShareClipboardWithHostedCode(FWindowID);
  FPosted->WindowCreated(static_cast<std::uint32_t>(internalWinId()));
  if (FFullScreenWanted) TellSdlOfFullScreen(*this, true);
  // The frame's place, size and showing are its widget's; hosted code is told so once per call.
  sdl::SDL_KeepWindowPlace(FWindowID, [](const std::string& call) {
    tk::OutputDebugString("TSdlFrame ignored hosted code's " + call + ": a frame is placed, sized and shown as its widget is");
  });
  TellSdlSize();
  WindowMoved();
  return true;
}

// The renderer's target is the native window, whose size in pixels SDL is told after every
// resize; drawing positions and sizes stay in the control's own units, the units of its geometry
// and mouse events (on a screen of device pixel ratio r a unit is r pixels, so pictures use every
// pixel). A control of no width or height has no native window on screen: nothing changes until
// it has a size again.
//
// The size in pixels is the one the toolkit's side gives the native window (NativePixels), known
// without asking the X server. SDL's next present must land on the window at that size, so the
// toolkit's connection is synced before SDL hears of a new size (once per new framebuffer).
// Hands SDL the size and the units; true when SDL's size changed.
bool TSdlFrame::TellSdlSize() {
  if (FWindowID == 0 || width() <= 0 || height() <= 0) return false;
  const QSize native = NativePixels();
  if (native.width() != FPixels.w || native.height() != FPixels.h) tk::SyncWindowSystem();
  const sdl::TSdlSize pixels = sdl::SDL_SetWindowPixelSize(FWindowID, {native.width(), native.height()}, FPresentOnPaint);
  if (pixels.w > 0 && pixels.h > 0)
    sdl::SDL_SetRenderUnits(FWindowID, static_cast<double>(pixels.w) / width(), static_cast<double>(pixels.h) / height());
  const bool changed = pixels.w != FPixels.w || pixels.h != FPixels.h;
  FPixels = pixels;
  FPosted->SizeChanged(pixels.w, pixels.h);
  return changed;
}

// After a resize the renderer draws on the whole new area: what it held is gone, and a paint
// shows the new target at once, so nothing of the old size or of the parent shows through; an
// OnResize handler may draw again first. The buffer texture keeps its size: it is a picture of
// its own (assignImage replaces it), not the surface drawn on.
//
// Sizes come in bursts while a user drags a splitter or a window's edge, and SDL allocates a new
// software framebuffer (shared memory the X server attaches) for every size it is told, which
// costs far more than the toolkit's own repaint. SDL is told at once only a size that comes alone
// (no other within a display frame before it, and none told within the last one). Within a
// burst it is told at most once per display frame: before any drawing call that needs the new
// size (a frame drawing at the display's rate takes it at its own pace), and at the latest a
// display frame after the last time, counted from when that handover was over: a handover that
// takes longer than the spacing of the sizes must not make every size a handover. OnResize comes
// every time.
void TSdlFrame::Resize() {
  if (FWindowID != 0) {
    const auto now = std::chrono::steady_clock::now();
    const bool burst = now - std::exchange(FLastResize, now) < SizeHandoverInterval;
    if (!FSizeTimer->isActive()) {
      if (!burst && now - FSizeHandedOver >= SizeHandoverInterval)
        HandOverSize();
      else
        FSizeTimer->start(SizeHandoverInterval);
    }
  }
  TCustomControl::Resize();
}

// While the size timer runs, SDL is yet to be told the size.
void TSdlFrame::HandOverPendingSize() {
  if (FSizeTimer->isActive()) HandOverSize();
}

void TSdlFrame::HandOverSize() {
  FSizeTimer->stop();
  if (TellSdlSize()) update();
  FSizeHandedOver = std::chrono::steady_clock::now();
}

bool TSdlFrame::InitRenderer(bool painting) {
  HandOverPendingSize();
  if (sdl::SDL_SelectRenderer(FWindowID) == 0) return true;
  // Not on a form being designed, nor on a window system SDL cannot draw on.
  if (Windowless() || !tk::NativeWindowsAreX11()) return false;
  // Hosted code destroyed the frame's SDL window (SDL_DestroyWindow): the native window is still
  // the frame's, and is wrapped again, as after a re-creation.
  if (FWindowID != 0 && sdl::SDL_GetWindowFlags(FWindowID) == 0) {
    FBuffer.Free();
    FWindowID = 0;
    FRenderer = false;
    if (!CreateSdlWindow()) return false;
  }
  if (FRendererType != rtSoftware) PrepareOpenGL();
  const int index = sdl::FindRenderDriver(RendererDriverNames[FRendererType]);
  const sdl::TSdlWindowId window = FWindowID;
  TellSdlSize();
  if (sdl::SDL_CreateRenderer(window, index, sdl::SDL_RENDERER_PRESENTFLIP3 | sdl::SDL_RENDERER_ACCELERATED) != 0) {
    tk::OutputDebugString(std::string("SDL_CreateRenderer failed: ") + sdl::SDL_GetError());
  } else {
    sdl::SDL_ShowWindow(window);
    TK_ASSERT(sdl::SDL_SetRenderDrawColor(0, 0, 0, 255) == 0);
    FFlags = sdl::SDL_GetWindowFlags(window);
    FBuffer = sdl::TSdlTexture::Create(0, sdl::TEXTUREACCESS_STREAMING, width(), height());
    FRenderer = true;
    if (painting)
      RaiseAvailableAfterPaint();
    else if (!Raise(OnAvailable, this))
      return false;
  }
  return sdl::SDL_SelectRenderer(FWindowID) == 0;
}

// The toolkit goes on with the control after its paint: a handler that deleted the frame (or
// its parent or form) there would leave the toolkit painting what is gone. A renderer made by a
// paint raises OnAvailable right after it instead, and shows what the handler drew.
void TSdlFrame::RaiseAvailableAfterPaint() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        tk::Guarded([this] {
          if (Raise(OnAvailable, this) && FPresentOnPaint && sdl::SDL_SelectRenderer(FWindowID) == 0) sdl::RenderPresentWhole();
        });
      },
      Qt::QueuedConnection);
}

// Gets the window ready for OpenGL, which every renderer type but software ends up using here
// (there are no "gdi" or "d3d" drivers, and SDL's first accelerated one is "opengl"). On X11 the
// window's visual is fixed when the toolkit creates it and GLX picks a matching configuration, so
// what is left is the native window itself, which asking for its handle creates (and with it the
// SDL window), and an SDL window wrapped for OpenGL: one wrapped for software only is wrapped again.
void TSdlFrame::PrepareOpenGL() {
  Handle();
  if (FWindowID != 0 && !(sdl::SDL_GetWindowFlags(FWindowID) & sdl::SDL_WINDOW_OPENGL_FLAG)) {
    sdl::SDL_DestroyWindow(FWindowID);
    FWindowID = 0;
    CreateSdlWindow();
  }
}

void TSdlFrame::Paint() {
  if (Windowless()) {
    PaintPlaceholder();
    return;
  }
  if (sdl::SDL_SelectRenderer(FWindowID) == -1) InitRenderer(true);
  // A paint comes when the window was uncovered, shown or resized: whatever of it the screen
  // lost is shown again, once for all the paints of a turn (PresentAfterTurn).
  PresentAfterTurn();
  // The toolkit sizes a shown widget's native window after the widget heard of its size, and a
  // window manager may place the form without a word to it: at the first paint after showing,
  // SDL learns from the X server where the window is, and is told any size still pending.
  if (std::exchange(FPlaceUnknown, false)) {
    WindowMoved();
    HandOverSize();
  }
}

// A paint comes when the window was uncovered, shown or resized: whatever of it the screen lost is
// shown again (unless the picture is hosted code's own: PresentOnPaint), and SDL code hosted on
// the frame hears of it as for its own windows (after the new size, when SDL is yet to be told
// one: a paint follows that). Paints come in bunches within one
// turn of the message loop (the X server's expose of a window uncovered by a scroll, and the
// form's own repaint of the area the frame is in): the frame is presented once, after the turn's
// events, as SDL's present of a window framebuffer waits for the X server each time.
void TSdlFrame::PresentAfterTurn() { FPresent.Ask(); }

// What a paint asks for is what the screen lost (an area a scroll uncovered, a page shown), in units;
// the window's pixels are its edges scaled and rounded outward.
void TSdlFrame::paintEvent(QPaintEvent* event) {
  const double ratio = devicePixelRatioF();
  for (const QRect& area : event->region()) {
    const int left = static_cast<int>(std::floor(area.left() * ratio)), top = static_cast<int>(std::floor(area.top() * ratio));
    const int right = static_cast<int>(std::ceil((area.left() + area.width()) * ratio));
    const int bottom = static_cast<int>(std::ceil((area.top() + area.height()) * ratio));
    FLost += QRect(left, top, right - left, bottom - top);
  }
  TCustomControl::paintEvent(event);
}

// Nothing new to show (the software renderer, nothing drawn since the last present): the lost
// areas are put back as they were last presented, without waiting for the X server, where SDL's
// present of the whole frame would wait for it once per frame (a scroll uncovers the edges of
// many). Otherwise the whole frame is presented.
void TSdlFrame::PresentForPaints() {
  tk::Guarded([this] {
    const QRegion lost = std::exchange(FLost, QRegion());
    if (sdl::SDL_SelectRenderer(FWindowID) != 0) return;
    std::vector<TRect> areas;
    for (const QRect& area : lost) areas.push_back({area.x(), area.y(), area.width(), area.height()});
    // Posted pictures cover the whole frame: the newest, or the last one again at the new size.
    if (!FPosted->Draw(TMailboxDisplay::TPresent::Whole, true) && FPresentOnPaint) sdl::RenderShowAgain(areas);
    // SDL code hosted on the frame hears of it as for its own windows (after the new size, when
    // SDL is yet to be told one: a paint follows that).
    if (!FSizeTimer->isActive()) DeliverWindowChange(sdl::TWindowChange::Exposed);
  });
}

// SDL's window flags and events follow the frame being shown and hidden, as for its own windows,
// so that hosted code may pause while the frame is hidden. What is drawn meanwhile is kept.
void TSdlFrame::showEvent(QShowEvent* event) {
  TCustomControl::showEvent(event);
  // Shown with its form (not yet on the screen), or on a page of a shown form, whose place the
  // placement follows.
  const QWindow* const form = window()->windowHandle();
  FPlaceUnknown = !form || !form->isExposed();
  DeliverWindowChange(sdl::TWindowChange::Shown);
}

void TSdlFrame::hideEvent(QHideEvent* event) {
  TCustomControl::hideEvent(event);
  SettleHidingForSdl(*this);
  DeliverWindowChange(sdl::TWindowChange::Hidden);
}

void TSdlFrame::DeliverWindowChange(sdl::TWindowChange change) {
  if (FWindowID != 0 && !Designing()) sdl::SDL_DeliverWindowChange(FWindowID, change);
}

// On a form being designed, or drawn off the screen, the frame has no SDL window: a plain box
// says what it is.
void TSdlFrame::PaintPlaceholder() {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(32, 36, 44));
  painter.setPen(QColor(200, 205, 215));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QString type = QString::fromLatin1(QMetaEnum::fromType<TRendererType>().valueToKey(FRendererType));
  painter.drawText(rect(), Qt::AlignCenter,
                   OffScreen() ? QStringLiteral("TSdlFrame\ncannot draw off the screen")
                               : QStringLiteral("TSdlFrame\n%1, %2 frames/s").arg(type).arg(FFramerate));
}

void TSdlFrame::SetFramerate(std::uint16_t Value) {
  const std::uint16_t rate = std::min<std::uint16_t>(Value, 100);
  FFramerate = rate;
  if (rate == 0) {
    SetActive(false);
  } else {
    // The ticks keep the exact rate asked for; the interval the frame reports is that period in
    // whole milliseconds, exact halves going to the even neighbour.
    FTimer->SetPeriod(std::chrono::nanoseconds(1'000'000'000 / rate));
  }
}

void TSdlFrame::SetActive(bool Value) {
  FActive = Value;
  FTimer->SetEnabled(Value);
}

void TSdlFrame::TimerTick(tk::TObject*) {
  if (Destroying()) {
    FTimer->SetEnabled(false);
    return;
  }
  if (!Raise(OnTimer, this)) return;
  ApplyHostedFullScreen(*this);
  sdl::SDL_NoteInputModes(FWindowID);
  ReturnButtonsReleasedToSdl();
  FComposition->TellInputMethodOfChanges();
}

// SDL code hosted on the frame polls SDL's events and state, which SDL keeps only for input it
// is given: the frame gives it what the toolkit receives. SDL measures a wrapped window in
// pixels, so positions are handed over in pixels too.
void TSdlFrame::NativeInput(const tk::TNativeInput& input) {
  if (FWindowID == 0 || Designing()) return;
  const double ratio = devicePixelRatioF();
  // Pointer positions are exact: a whole number of pixels in units.
  const auto pixels = [ratio](double units) { return static_cast<std::int32_t>(std::lround(units * ratio)); };
  // SDL takes a pointer outside the size it knows for one that left the window: a size still to
  // be told goes first.
  HandOverPendingSize();
  sdl::TInput delivered;
  delivered.kind = SdlInputKind(input.kind);
  delivered.x = pixels(input.at.x());
  delivered.y = pixels(input.at.y());
  if (input.origin) {
    delivered.placed = true;
    delivered.windowX = static_cast<std::int32_t>(std::lround(input.origin->x() * ratio));
    delivered.windowY = static_cast<std::int32_t>(std::lround(input.origin->y() * ratio));
    // Rounded to whole units on the screen by the toolkit: up to half a unit off.
    delivered.placeSlack = ratio == 1.0 ? 0 : static_cast<std::int32_t>(std::ceil(ratio / 2));
  }
  delivered.button = input.button;
  delivered.wheelX = input.wheelX;
  delivered.wheelY = input.wheelY;
  delivered.keycode = input.keycode;
  delivered.state = input.state;
  delivered.time = input.time;
  // A press gives the toolkit the pointer until the release, and SDL, refused the pointer
  // meanwhile, would give up grabbing it: hosted code may ask for it at any moment of the drag.
  if (delivered.kind == sdl::TInputKind::ButtonDown && sdl::SDL_HostedCodeReadsEvents(FWindowID)) {
    tk::ReleasePointerGrab();
    FPointerLent = true;
  }
  sdl::SDL_DeliverInput(FWindowID, delivered);
  if (input.kind == tk::TNativeInputKind::KeyUp) FKeyReleases->Request();
  ReturnButtonsReleasedToSdl();
}

// While SDL holds the pointer its events reach SDL alone: a button the toolkit still has down, but
// SDL up again, was released to SDL, and once SDL gives the pointer back the toolkit learns of it.
void TSdlFrame::ReturnButtonsReleasedToSdl() {
  if (!FPointerLent) return;
  if (QGuiApplication::mouseButtons() == Qt::NoButton) {
    FPointerLent = false;
    return;
  }
  if (sdl::SDL_HoldsPointer(FWindowID)) return;
  const sdl::TButtonsDown sdlDown = sdl::SDL_ButtonsDown();
  Qt::MouseButtons releasedToSdl;
  releasedToSdl.setFlag(Qt::LeftButton, !sdlDown.left);
  releasedToSdl.setFlag(Qt::MiddleButton, !sdlDown.middle);
  releasedToSdl.setFlag(Qt::RightButton, !sdlDown.right);
  tk::ReturnReleasedButtons(*this, releasedToSdl);
}

// Hosted code reads where its window is, and SDL places the pointer on the screen with it.
void TSdlFrame::WindowMoved() {
  if (FWindowID == 0 || Designing()) return;
  sdl::SDL_DeliverWindowPosition(FWindowID);
}

// The native window moved to another parent with the frame and was kept, with the SDL window, its
// renderer and textures: once shown there, the first paint presents them and tells SDL where the
// window is and how large (SDL_WINDOWEVENT_MOVED, SIZE_CHANGED, EXPOSED, and DISPLAY_CHANGED on
// another screen). On the way to or from full screen the window is unmapped here, where SDL takes
// its new full-screen flag without waiting.
void TSdlFrame::WindowReparented() {
  FPlaceUnknown = true;
  if (FFullScreen && FFullScreen->LetGo()) {
    FFullScreen.reset();
    FFullScreenWanted = false;
  }
  TellSdlOfFullScreen(*this, FFullScreenWanted);
  update();
}

bool TSdlFrame::FullScreen() const { return FFullScreen && !FFullScreen->LetGo(); }

void TSdlFrame::SetFullScreen(bool Value, QScreen* Screen) {
  if (Value == FullScreen() || Windowless()) return;
  FFullScreenWanted = Value;  // before the frame's window moves: SDL's flag follows it on the way
  FFullScreen.reset();  // a stage another parent took the frame from is gone already: nothing moves
  if (Value) FFullScreen = std::make_unique<tk::TFullScreenStage>(*this, Screen);
}

void TSdlFrame::WindowShifted(const QPoint& pixels) {
  if (FWindowID == 0 || Designing()) return;
  sdl::SDL_ShiftWindowPosition(FWindowID, pixels.x(), pixels.y());
}

// SDL draws on a window of its own on the screen, which a window drawn off the screen cannot
// show: the frame says so once and shows its placeholder there.
void TSdlFrame::WindowUnavailable() {
  tk::OutputDebugString("TSdlFrame cannot draw here: its form is drawn off the screen (a widget in a "
                        "QGraphicsProxyWidget, or one with Qt::WA_DontShowOnScreen), where no native "
                        "window of its own can show; place the frame on an ordinary widget");
}

void TSdlFrame::ReleaseSdlWindow() {
  FPosted->WindowGone();
  FSizeTimer->stop();
  FPixels = {};
  FBuffer.Free();
  sdl::SDL_DestroyRenderer(FWindowID);
  sdl::SDL_DestroyWindow(FWindowID);
  FWindowID = 0;
  FFlags = 0;
}

void TSdlFrame::DestroyWnd() {
  FTimer->SetOnTimer(nullptr);
  ReleaseSdlWindow();
  SetFramerate(0);
}

void TSdlFrame::BeforeDestruction() {
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
}

void TSdlFrame::Clear() {
  if (!InitRenderer()) return;
  for (int i = 0; i < 3; ++i) {
    TK_ASSERT(sdl::SDL_SetRenderDrawColor(0, 0, 0, 255) == 0);
    TK_ASSERT(sdl::SDL_RenderDrawRect(nullptr) == 0);
    sdl::SDL_RenderPresent();
  }
}

void TSdlFrame::FillColor(sdl::TSDL_Color color, std::uint8_t alpha) {
  if (!InitRenderer()) return;
  TK_ASSERT(sdl::SDL_SetRenderDrawColor(color.r, color.g, color.b, alpha) == 0);
  TK_ASSERT(sdl::SDL_RenderDrawRect(nullptr) == 0);
}

void TSdlFrame::DrawRect(const TRect& region, const sdl::TSDL_Color& color, std::uint8_t alpha) {
  if (!InitRenderer()) return;
  TK_ASSERT(sdl::SDL_SetRenderDrawColor(color.r, color.g, color.b, alpha) == 0);
  TK_ASSERT(sdl::SDL_RenderDrawLine(region.Left, region.Top, region.Right, region.Top) == 0);
  TK_ASSERT(sdl::SDL_RenderDrawLine(region.Right, region.Top, region.Right, region.Bottom) == 0);
  TK_ASSERT(sdl::SDL_RenderDrawLine(region.Right, region.Bottom, region.Left, region.Bottom) == 0);
  TK_ASSERT(sdl::SDL_RenderDrawLine(region.Left, region.Bottom, region.Left, region.Top) == 0);
}

void TSdlFrame::DrawBox(const TRect& region, const sdl::TSDL_Color& color, std::uint8_t alpha) {
  if (!InitRenderer()) return;
  TK_ASSERT(sdl::SDL_SetRenderDrawColor(color.r, color.g, color.b, alpha) == 0);
  TK_ASSERT(sdl::SDL_RenderDrawRect(&region) == 0);
}

void TSdlFrame::assignImage(sdl::PSdlSurface image) {
  if (!image) return;
  HandOverPendingSize();
  FBuffer.Free();
  // The texture belongs on this frame's renderer; with none selected, SDL refuses and says so.
  sdl::SDL_SelectRenderer(FWindowID);
  FBuffer = sdl::TSdlTexture::Create(0, image);
  sdl::SDL_RenderCopy(FBuffer, nullptr, nullptr);
  sdl::SDL_RenderPresent();
}

std::int32_t TSdlFrame::AddTexture(sdl::PSdlSurface surface, sdl::TSdlTexture& texture) {
  if (!surface) return -1;
  // Never on another frame's renderer: without one of its own the frame adds nothing.
  if (sdl::SDL_SelectRenderer(FWindowID) != 0) throw sdl::EBadHandle(sdl::SDL_GetError());
  const sdl::TSdlTexture created = sdl::TSdlTexture::Create(0, surface);
  texture = created;
  return FTextureList.Add(created);
}

std::int32_t TSdlFrame::AddTexture(sdl::TOwnedSurface surface, sdl::TSdlTexture& texture) {
  if (!surface) return -1;
  if (sdl::SDL_SelectRenderer(FWindowID) != 0) throw sdl::EBadHandle(sdl::SDL_GetError());
  const sdl::TSdlTexture created = sdl::TSdlTexture::Create(std::move(surface));
  texture = created;
  return FTextureList.Add(created);
}

void TSdlFrame::DrawTexture(sdl::TSdlTexture texture, sdl::PSdlRect src, sdl::PSdlRect dst) {
  if (!FRenderer) throw sdl::EBadHandle("No renderer available.");
  HandOverPendingSize();
  if (sdl::SDL_SelectRenderer(FWindowID) != 0 || sdl::SDL_RenderCopy(texture, src, dst) != 0) throw sdl::EBadHandle(sdl::SDL_GetError());
}

void TSdlFrame::Flip() {
  if (sdl::SDL_SelectRenderer(FWindowID) != 0) throw sdl::EBadHandle(sdl::SDL_GetError());
  sdl::SDL_RenderPresent();
}

// A post wakes the UI thread through a descriptor its event loop watches: the posting thread takes
// no lock of the toolkit's, and the watch goes with the frame. Only frames posted to watch one.
std::shared_ptr<TFrameMailbox> TSdlFrame::Mailbox() {
  if (!FPostWatch) {
    FPostWatch = new QSocketNotifier(FPosted->WakeHandle(), QSocketNotifier::Read, this);
    QObject::connect(FPostWatch, &QSocketNotifier::activated, this, [this] { ShowPosted(); });
  }
  return FPosted->Mailbox();
}

// Posted pictures are drawn on the UI thread, which SDL's renderer belongs to.
void TSdlFrame::ShowPosted() {
  tk::Guarded([this] {
    FPosted->Woken();
    if (Destroying() || FWindowID == 0 || !FPosted->Waiting()) return;
    if (!InitRenderer()) return;
    FPosted->Draw(TMailboxDisplay::TPresent::Drawn, false);
  });
}

sdl::TSdlSize TSdlFrame::MaxTextureSize() {
  if (sdl::SDL_SelectRenderer(FWindowID) != 0) return {};
  return sdl::RenderMaxTextureSize();
}
