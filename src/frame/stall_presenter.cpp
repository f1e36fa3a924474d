#include "stall_presenter.h"

#include <mutex>

#include "toolkit/window_painter.h"

TStallPresenter::TStallPresenter(std::shared_ptr<TPostedFrames> frames, const std::string& display, std::uint32_t window)
    : FFrames(std::move(frames)), FWindow(window), FPainter(std::make_unique<tk::TWindowPainter>(display)) {
  FThread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

TStallPresenter::~TStallPresenter() {
  FThread.request_stop();
  FThread.join();
}

void TStallPresenter::Run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    FFrames->PrepareBuffers();
    const std::optional<TPostedFrames::THeld> picture = FFrames->WaitForStalled(stop, StallAfter);
    if (!picture) continue;  // stopped, or buffers to prepare
    const std::scoped_lock screen(FFrames->Screen());
    // The UI thread came back and showed it, or a newer one, meanwhile: putting it now would
    // cover a newer picture with an older one.
    if (FFrames->ShownByFrame(picture->Number())) continue;
    const TPostedFrames::TTarget target = FFrames->Target();
    FPainter->Put(FWindow, picture->Pixels(), picture->Width() * 4, picture->Width(), picture->Height(), target.width,
                  target.height);
  }
}
