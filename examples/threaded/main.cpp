// A program that makes its pictures on a thread of its own, as an emulator core or a video decoder
// does: a producer posts an animated pattern 100 times a second to a TSdlFrame's mailbox, at the
// size the frame says. "Block for 1 s" blocks the UI thread; the pattern keeps moving meanwhile.
// With --seconds N it closes itself after N seconds (blocking the UI thread for half a second in
// the middle) and fails unless the frame showed what was posted (used by the project's tests).
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "frame/frame_mailbox.h"
#include "frame/sdl_frame.h"
#include "toolkit/application.h"

namespace {

// Diagonal bands that move with `step`, and a bar sweeping from left to right.
void DrawPattern(std::vector<std::uint32_t>& pixels, int width, int height, int step) {
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int bar = step * 4 % width;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* const row = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const bool band = ((x + y + step * 2) / 24) % 2 == 0;
      row[x] = band ? 0xff203050u : 0xff304870u;
      if (x >= bar && x < bar + 12) row[x] = 0xfff0c030u;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 2 && std::strcmp(argv[1], "--seconds") == 0 ? std::atoi(argv[2]) : 0;
  tk::TApplication application(argc, argv);
  QWidget form;
  form.setWindowTitle("Frames from a thread");
  form.resize(480, 360);
  auto* layout = new QVBoxLayout(&form);
  auto* frame = new TSdlFrame(&form);
  frame->SetRendererType(TSdlFrame::rtOpenGL);
  layout->addWidget(frame, 1);
  auto* block = new QPushButton("Block for 1 s", &form);
  layout->addWidget(block);
  QObject::connect(block, &QPushButton::clicked, [] { std::this_thread::sleep_for(std::chrono::seconds(1)); });

  // The mailbox is shared: the producer may outlive the frame, its posts are then refused.
  const std::shared_ptr<TFrameMailbox> mailbox = frame->Mailbox();
  std::atomic<bool> stop = false;
  std::thread producer([mailbox, &stop] {
    std::vector<std::uint32_t> pixels;
    auto next = std::chrono::steady_clock::now();
    for (int step = 0; !stop; ++step) {
      const TFrameMailbox::TTarget target = mailbox->Target();
      if (target.width > 0 && target.height > 0) {
        DrawPattern(pixels, target.width, target.height, step);
        if (!mailbox->Post(pixels.data(), target.width * 4, target.width, target.height)) break;
      }
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
  });

  if (seconds > 0) {
    QTimer::singleShot(seconds * 500, [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
    QTimer::singleShot(seconds * 1000, [&form] { form.close(); });
  }
  const int status = application.Run(form);
  stop = true;
  producer.join();
  const TFrameMailbox::TCounts counts = mailbox->Counts();
  std::printf("posted %llu, shown %llu, superseded %llu\n", static_cast<unsigned long long>(counts.posted),
              static_cast<unsigned long long>(counts.shown), static_cast<unsigned long long>(counts.superseded));
  if (seconds > 0 && (counts.shown == 0 || counts.posted - counts.shown - counts.superseded > 1)) {
    std::fprintf(stderr, "the frame did not show what was posted\n");
    return 1;
  }
  return status;
}
