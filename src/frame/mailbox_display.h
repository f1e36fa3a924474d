#pragma once
// The frame's side of its mailbox (frame_mailbox.h), on the UI thread: the pictures producers
// posted drawn through the frame's renderer as a streaming texture (only the changed area
// uploaded and presented where the renderer allows it), and the stall presenter started for the
// frame's native window once someone asked for the mailbox.
#include <cstdint>
#include <functional>
#include <memory>

#include "binding/sdl_13.h"
#include "frame_mailbox.h"
#include "posted_frames.h"
#include "stall_presenter.h"

class TMailboxDisplay {
 public:
  TMailboxDisplay();
  ~TMailboxDisplay();

  std::shared_ptr<TFrameMailbox> Mailbox();
  // Readable when a post wants the UI thread (TPostedFrames::WakeHandle); Woken quiets it.
  int WakeHandle() const { return FFrames->WakeHandle(); }
  void Woken() { FFrames->Woken(); }
  bool Waiting() const { return FFrames->Waiting(); }

  // The frame's native window exists (again), or is about to go.
  void WindowCreated(std::uint32_t nativeWindow);
  void WindowGone();
  void SizeChanged(int width, int height) { FFrames->SetTarget(width, height); }
  // The frame is gone: posts are refused, the presenter stops.
  void Close();

  // How a drawn picture is presented: what was drawn (a new post), or the whole target (a paint).
  enum class TPresent { Drawn, Whole };
  // Draws the newest posted picture over the whole target of the current renderer (or, with no
  // new one, the last again when `again`) and presents. Whether it drew anything; nothing is
  // presented when it did not.
  bool Draw(TPresent present, bool again);

 private:
  void StartPresenter();

  std::shared_ptr<TPostedFrames> FFrames = std::make_shared<TPostedFrames>();
  std::shared_ptr<TFrameMailbox> FMailbox;
  std::uint32_t FWindow = 0;
  std::unique_ptr<TStallPresenter> FPresenter;
  sdl::TSdlTexture FTexture;
  int FTextureWidth = 0, FTextureHeight = 0;
};
