#include "mailbox_display.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "binding/sdl.h"
#include "binding/sdl_additions.h"
#include "binding/drawing/streamed_texture.h"
#include "toolkit/debug_output.h"
#include "toolkit/window_painter.h"

TMailboxDisplay::TMailboxDisplay() = default;

TMailboxDisplay::~TMailboxDisplay() { Close(); }

std::shared_ptr<TFrameMailbox> TMailboxDisplay::Mailbox() {
  if (!FMailbox) {
    // Before the first post, which would otherwise wait for the buffers' pages or for the
    // presenter preparing them: once per frame, where a program sets its producers up.
    FFrames->PrepareBuffers();
    FMailbox = std::make_shared<TFrameMailbox>(FFrames);
    StartPresenter();
  }
  return FMailbox;
}

void TMailboxDisplay::WindowCreated(std::uint32_t nativeWindow) {
  if (nativeWindow == FWindow) return;
  FPresenter.reset();
  FWindow = nativeWindow;
  StartPresenter();
}

// Only frames someone posts to need a thread and an X connection.
void TMailboxDisplay::StartPresenter() {
  if (!FMailbox || FWindow == 0 || FPresenter) return;
  const std::string display = tk::TWindowPainter::ToolkitDisplayName();
  if (display.empty()) return;
  try {
    FPresenter = std::make_unique<TStallPresenter>(FFrames, display, FWindow);
  } catch (const std::runtime_error& error) {
    tk::OutputDebugString(std::string("posted pictures are not shown while the UI thread is busy: ") + error.what());
  }
}

void TMailboxDisplay::WindowGone() {
  FPresenter.reset();
  FWindow = 0;
  FTexture.Free();
  FTextureWidth = FTextureHeight = 0;
}

void TMailboxDisplay::Close() {
  FFrames->Close();
  FPresenter.reset();
}

bool TMailboxDisplay::Draw(TPresent present, bool again) {
  std::optional<TPostedFrames::TTaken> taken = FFrames->TakeNewest();
  if (!taken && (!again || FTexture.IsEmpty())) return false;
  // The stall presenter finishes the picture it is putting on the window first, and puts none
  // until this present has left: this one is newer.
  const std::scoped_lock screen(FFrames->Screen());
  std::optional<TRect> area;  // what is drawn, in pixels (x, y, width, height); none: the whole target
  if (taken) {
    const TPostedFrames::THeld& picture = taken->picture;
    const int width = picture.Width(), height = picture.Height();
    bool whole = !taken->changed;
    if (FTexture.IsEmpty() || width != FTextureWidth || height != FTextureHeight) {
      FTexture.Free();
      FTexture = sdl::TSdlTexture::Create(sdl::PIXELFORMAT_ARGB8888, sdl::TEXTUREACCESS_STREAMING, width, height);
      if (FTexture.IsEmpty()) {
        tk::OutputDebugString(std::string("a posted picture cannot be shown: ") + sdl::SDL_GetError());
        return false;
      }
      FTextureWidth = width;
      FTextureHeight = height;
      whole = true;
    }
    if (whole) {
      sdl::SDL_UpdateTexture(FTexture, nullptr, picture.Pixels(), width * 4);
    } else {
      const TFrameMailbox::TArea changed = *taken->changed;
      if (changed.width <= 0 || changed.height <= 0) return false;  // nothing changed
      const TRect part{changed.x, changed.y, changed.width, changed.height};
      sdl::SDL_UpdateTexture(FTexture, &part,
                             picture.Pixels() + static_cast<std::ptrdiff_t>(changed.y) * width + changed.x, width * 4);
      // Only the software renderer keeps what it presented; and a part is a part of the target
      // only at the picture's own size.
      const sdl::TSdlSize target = sdl::RenderOutputSize();
      if (present == TPresent::Drawn && target.w == width && target.h == height &&
          sdl::CurrentRendererName() == "software")
        area = part;
    }
  }
  const TRect* const drawn = area ? &*area : nullptr;
  sdl::RenderCopyInPixels(FTexture, drawn, drawn);
  if (present == TPresent::Whole)
    sdl::RenderPresentWhole();
  else
    sdl::SDL_RenderPresent();
  return true;
}
