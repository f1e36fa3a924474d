#pragma once
// Shows the newest posted picture on the frame's window while the UI thread is too busy to
// (a long handler, a modal dialog's first layout, a file read): a thread of the frame's own with
// an X connection of its own (tk::TWindowPainter), so that neither SDL's connection nor the
// toolkit's is ever used off the UI thread. It steps in only when a picture has waited longer
// than a display frame; the UI thread presents as usual otherwise, and on its return.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "posted_frames.h"

namespace tk {
class TWindowPainter;
}

class TStallPresenter {
 public:
  // How long a posted picture waits for the UI thread before this presenter shows it.
  static constexpr std::chrono::milliseconds StallAfter{20};

  // Throws std::runtime_error when it cannot connect to the display.
  TStallPresenter(std::shared_ptr<TPostedFrames> frames, const std::string& display, std::uint32_t window);
  // Stops the thread, after the picture it is putting on the window, if any.
  ~TStallPresenter();
  TStallPresenter(const TStallPresenter&) = delete;
  TStallPresenter& operator=(const TStallPresenter&) = delete;

  std::uint32_t Window() const { return FWindow; }

 private:
  void Run(std::stop_token stop);

  std::shared_ptr<TPostedFrames> FFrames;
  std::uint32_t FWindow;
  std::unique_ptr<tk::TWindowPainter> FPainter;
  std::jthread FThread;
};
