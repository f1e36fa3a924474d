#pragma once
// TSdlFrame: a control whose own native child window is wrapped as an SDL window. It creates an
// SDL renderer on it when first needed, presents at every paint, offers drawing and texture
// operations, keeps the textures made for it, and runs a frame timer.
#include <array>
#include <cstdint>
#include <memory>

#include "binding/sdl_13.h"
#include "toolkit/custom_control.h"
#include "toolkit/list.h"
#include "toolkit/timer.h"

class TSdlFrame : public tk::TCustomControl {
  Q_OBJECT
  Q_PROPERTY(quint16 Framerate READ Framerate WRITE SetFramerate)
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
  Q_PROPERTY(TRendererType RendererType READ RendererType WRITE SetRendererType)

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
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  // Takes effect at the next renderer creation.
  TRendererType RendererType() const { return FRendererType; }
  void SetRendererType(TRendererType Value) { FRendererType = Value; }

  tk::TNotifyEvent OnTimer;
  tk::TNotifyEvent OnAvailable;

  // A renderer has been created successfully (never set back to false).
  bool Available() const { return FRenderer; }
  sdl::TSdlWindowId SdlWindow() const { return FWindowID; }
  sdl::TSdlWindowFlags Flags() const { return FFlags; }
  const TTextureList& Textures() const { return FTextureList; }
  // The frame timer's interval in milliseconds.
  unsigned TimerInterval() const { return FTimer->Interval(); }
  bool TimerEnabled() const { return FTimer->Enabled(); }

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Paint() override;
  void BeforeDestruction() override;

 private:
  bool CreateSdlWindow();
  bool InitRenderer();
  void TimerTick(tk::TObject* Sender);
  void AttachTimerHandler();
  void ReleaseSdlWindow();

  sdl::TSdlWindowId FWindowID = 0;
  sdl::TSdlWindowFlags FFlags = 0;
  std::unique_ptr<tk::TTimer> FTimer;
  std::uint16_t FFramerate = 0;
  bool FActive = false;
  bool FRenderer = false;
  sdl::TSdlTexture FBuffer;
  TTextureList FTextureList;
  TRendererType FRendererType = rtOpenGL;
};
