#pragma once
// TSdlFrame: a control whose own native child window is wrapped as an SDL window. It creates an
// SDL renderer on it when first needed, shows what it holds again at every paint, offers drawing
// and texture operations, keeps the textures made for it, and runs a frame timer.
#include <QRegion>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "binding/sdl_13.h"
#include "binding/sdl_input.h"
#include "toolkit/custom_control.h"
#include "toolkit/list.h"
#include "toolkit/timer.h"

class QScreen;
class QSocketNotifier;
class QTimer;
class TFrameMailbox;
class TMailboxDisplay;
namespace tk {
class TFullScreenStage;
class TInputMethodTarget;
class TServerTurn;
}

class TSdlFrame : public tk::TCustomControl {
  Q_OBJECT
  // int, not quint16, so that Qt Designer's property editor can edit it.
  Q_PROPERTY(int Framerate READ FramerateProperty WRITE SetFramerateProperty)
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
  Q_PROPERTY(TRendererType RendererType READ RendererType WRITE SetRendererType)
  Q_PROPERTY(bool Available READ Available STORED false)
  Q_PROPERTY(bool TabChangesFocus READ TabChangesFocus WRITE SetTabChangesFocus)
  Q_PROPERTY(bool PresentOnPaint READ PresentOnPaint WRITE SetPresentOnPaint)
  Q_PROPERTY(bool FullScreen READ FullScreen WRITE SetFullScreen STORED false)

 public:
  enum TRendererType { rtSoftware, rtGDI, rtOpenGL, rtD3D };
  Q_ENUM(TRendererType)

  // The SDL render driver requested for each renderer type.
  static constexpr std::array<const char*, 4> RendererDriverNames{"software", "gdi", "opengl", "d3d"};

  using TTextureList = tk::TList<sdl::TSdlTexture>;

  explicit TSdlFrame(QWidget* AOwner = nullptr);
  ~TSdlFrame() override;

  // Frames per second, 0 to 100. 0 stops the timer; other values set the interval only.
  std::uint16_t Framerate() const { return FFramerate; }
  void SetFramerate(std::uint16_t Value);
  int FramerateProperty() const { return FFramerate; }
  void SetFramerateProperty(int Value) { SetFramerate(static_cast<std::uint16_t>(std::clamp(Value, 0, 0xffff))); }
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  // Takes effect at the next renderer creation.
  TRendererType RendererType() const { return FRendererType; }
  void SetRendererType(TRendererType Value) { FRendererType = Value; }

  // Drawing. Clear, FillColor, DrawRect and DrawBox create the renderer when it does not exist
  // yet, and do nothing when it cannot be made. Only Clear, assignImage and Flip present.

  // Fills the whole target with opaque black and presents, three times.
  Q_INVOKABLE void Clear();
  // Fills the whole target with the colour at the given alpha (no blend mode is set).
  void FillColor(sdl::TSDL_Color color, std::uint8_t alpha);
  // Outlines the box whose corners are (Left, Top) and (Right, Bottom).
  void DrawRect(const TRect& region, const sdl::TSDL_Color& color, std::uint8_t alpha);
  // Fills the box at (Left, Top) that is Right wide and Bottom high.
  void DrawBox(const TRect& region, const sdl::TSDL_Color& color, std::uint8_t alpha);
  // Makes the image the frame's buffer texture and shows it over the whole frame.
  // The surface stays the caller's.
  void assignImage(sdl::PSdlSurface image);
  // Makes a texture of the surface on the frame's renderer and appends it to Textures.
  // Returns its index, or -1 (and assigns nothing) when there is no surface.
  std::int32_t AddTexture(sdl::PSdlSurface surface, sdl::TSdlTexture& texture);
  // The same, taking the surface over (it is freed when SDL refuses too), so that a large picture
  // is held once: on the software renderer a picture from sdl::LoadPicture becomes the texture
  // without a copy of its pixels; other renderers upload it in bands and free it.
  std::int32_t AddTexture(sdl::TOwnedSurface surface, sdl::TSdlTexture& texture);
  // Copies the texture; src and dst are (x, y, width, height), none meaning the whole texture
  // and the whole target. Needs a renderer created earlier. No present.
  void DrawTexture(sdl::TSdlTexture texture, sdl::PSdlRect src = nullptr, sdl::PSdlRect dst = nullptr);
  // Presents what has been drawn. On the software renderer only the areas drawn on since the
  // last present are sent to the screen (all of it after drawing on the whole frame).
  Q_INVOKABLE void Flip();
  // The largest texture the frame's renderer can hold, in pixels; 0 x 0 when it has no limit of
  // its own or the frame has no renderer.
  sdl::TSdlSize MaxTextureSize();

  tk::TNotifyEvent OnTimer;
  tk::TNotifyEvent OnAvailable;

  // Where threads of the program's own post finished pictures for the frame (frame_mailbox.h):
  // the newest is shown over the whole frame at the next display frame, without OnTimer, and
  // also while the UI thread is busy. Call on the UI thread; the mailbox may be used from any.
  std::shared_ptr<TFrameMailbox> Mailbox();

  // Whether Tab and Shift+Tab move the keyboard focus on from the frame, as for other controls
  // (the default). When false, the frame keeps them for hosted code while it has the focus, and
  // Ctrl+Tab and Ctrl+Shift+Tab move the focus on instead.
  bool TabChangesFocus() const { return FTabChangesFocus; }
  void SetTabChangesFocus(bool Value) { FTabChangesFocus = Value; }

  // Whether the frame presents its renderer when it paints and when its size changes (the
  // default). Hosted code that draws on the frame's window with OpenGL of its own (a context made
  // on SdlWindow's SDL window, on the UI thread or a thread of its own) turns it off: the picture
  // is then that code's alone, as in SDL's own windows. The frame never swaps the window's buffers
  // unasked (which would show whatever that code's back buffer holds, half drawn or older), hosted
  // code hears of paints as SDL_WINDOWEVENT_EXPOSED and of sizes as SDL_WINDOWEVENT_SIZE_CHANGED
  // (SDL_GL_GetDrawableSize has the new size from then on). Clear, assignImage, Flip and posted
  // pictures still present.
  bool PresentOnPaint() const { return FPresentOnPaint; }
  void SetPresentOnPaint(bool Value) { FPresentOnPaint = Value; }

  // Whether the frame alone covers the whole screen its window was on, keeping its SDL window,
  // renderer and textures (its native window moves to a full-screen window of the frame's own and
  // back); false puts it back into its place in the form, with the same size and neighbours.
  // Hosted code's SDL_SetWindowFullscreen on the frame's window does the same (followed after the
  // next OnTimer), and SDL's window flags report it. `Screen` names the screen to cover (null: the
  // one its window is on). Given another parent while full screen, the frame leaves full screen and
  // stays where it was put; its place in the form is given up.
  bool FullScreen() const;
  void SetFullScreen(bool Value, QScreen* Screen = nullptr);

  // A renderer has been created successfully (never set back to false).
  bool Available() const { return FRenderer; }
  sdl::TSdlWindowId SdlWindow() const { return FWindowID; }
  sdl::TSdlWindowFlags Flags() const { return FFlags; }
  // The textures made by AddTexture, in the order they were added.
  const TTextureList& Textures() const { return FTextureList; }
  TTextureList& Textures() { return FTextureList; }
  // The frame timer's interval in milliseconds.
  unsigned TimerInterval() const { return FTimer->Interval(); }
  bool TimerEnabled() const { return FTimer->Enabled(); }

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Paint() override;
  void Resize() override;
  void BeforeDestruction() override;
  void NativeInput(const tk::TNativeInput& input) override;
  void WindowMoved() override;
  void WindowReparented() override;
  void WindowShifted(const QPoint& pixels) override;
  void WindowUnavailable() override;
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool CreateSdlWindow();
  // A paint that creates the renderer raises OnAvailable right after it (RaiseAvailableAfterPaint).
  bool InitRenderer(bool painting = false);
  void RaiseAvailableAfterPaint();
  void PresentAfterTurn();
  void PresentForPaints();
  void ReturnButtonsReleasedToSdl();
  void PrepareOpenGL();
  void TimerTick(tk::TObject* Sender);
  void AttachTimerHandler();
  void ReleaseSdlWindow();
  bool TellSdlSize();
  void HandOverSize();
  void HandOverPendingSize();
  void PaintPlaceholder();
  void DeliverWindowChange(sdl::TWindowChange change);
  static void ReportForeignWindowSystem();
  void ShowPosted();

  sdl::TSdlWindowId FWindowID = 0;
  sdl::TSdlWindowFlags FFlags = 0;
  std::unique_ptr<tk::TTimer> FTimer;
  // SDL is told a new size at most once per display frame (see Resize).
  static constexpr std::chrono::milliseconds SizeHandoverInterval{16};
  std::unique_ptr<QTimer> FSizeTimer;  // runs while SDL is yet to be told a new size
  std::chrono::steady_clock::time_point FSizeHandedOver{};  // when the last handover was over
  std::chrono::steady_clock::time_point FLastResize{};
  sdl::TSdlSize FPixels;  // the size SDL was last told
  bool FPlaceUnknown = true;  // shown since SDL was last told where the window is
  tk::TAfterTurn FPresent{*this, [this] { PresentForPaints(); }};  // a paint's present waits for the end of the turn
  QRegion FLost;  // what the paints of the turn asked for, in the window's pixels
  std::uint16_t FFramerate = 0;
  bool FActive = false;
  bool FRenderer = false;
  bool FPointerLent = false;  // the toolkit gave its grab of the pointer up at a press not yet released for it
  sdl::TSdlTexture FBuffer;
  TTextureList FTextureList;
  TRendererType FRendererType = rtOpenGL;
  bool FTabChangesFocus = true;
  bool FPresentOnPaint = true;
  tk::TInputMethodTarget* FComposition = nullptr;  // a child of the frame (hosted_text_input.h)
  tk::TServerTurn* FKeyReleases = nullptr;  // a child of the frame (hosted_key_releases.h)
  std::unique_ptr<TMailboxDisplay> FPosted;  // pictures posted from other threads
  QSocketNotifier* FPostWatch = nullptr;  // a child of the frame, once Mailbox was asked for
  std::unique_ptr<tk::TFullScreenStage> FFullScreen;
  bool FFullScreenWanted = false;  // what SetFullScreen is making: SDL's flag follows it on the way
};
