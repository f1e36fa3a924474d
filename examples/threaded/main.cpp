// A program that makes its pictures on a thread of its own, as an emulator core or a video decoder
// does: a producer posts an animated pattern 100 times a second to a TSdlFrame's mailbox, at the
// size the frame says. "Block for 1 s" blocks the UI thread; the pattern keeps moving meanwhile.
// With --opengl a render thread draws instead, with an OpenGL context of its own made on the
// frame's SDL window, current and swapped on that thread: a sweeping bar at 100 frames a second,
// at the drawable size SDL says before each frame.
// With --seconds N it closes itself after N seconds (with --opengl, N seconds after the render
// thread first swapped), blocking the UI thread for half a second in the middle, and fails unless
// the frame showed what was posted, or with --opengl unless the render thread swapped while the UI
// thread was blocked (used by the project's tests). The render thread stops when the form is about
// to close: closing a form destroys its native windows, and with them the frame's SDL window.
#include <QEvent>
#include <QPushButton>
#include <SDL.h>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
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

// Draws on `window` from the calling thread until `stop`: its own context, made current here, a
// bar sweeping over a dark background, swapped here; `swaps` counts the pictures.
void RenderWithOpenGl(SDL_Window* window, const std::atomic<bool>& stop, std::atomic<long>& swaps) {
  SDL_GLContext const context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "SDL_GL_CreateContext failed: %s\n", SDL_GetError());
    return;
  }
  using Viewport = void (*)(int, int, int, int);
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  using Enable = void (*)(unsigned);
  const auto viewport = reinterpret_cast<Viewport>(SDL_GL_GetProcAddress("glViewport"));
  const auto scissor = reinterpret_cast<Viewport>(SDL_GL_GetProcAddress("glScissor"));
  const auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  const auto enable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glEnable"));
  const auto disable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glDisable"));
  constexpr unsigned ColorBufferBit = 0x4000, ScissorTest = 0x0C11;
  auto next = std::chrono::steady_clock::now();
  for (int step = 0; !stop; ++step) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);  // the size the frame has now
    viewport(0, 0, width, height);
    disable(ScissorTest);
    clearColor(0.13f, 0.19f, 0.31f, 1.0f);
    clear(ColorBufferBit);
    enable(ScissorTest);
    scissor(width > 0 ? step * 4 % width : 0, 0, 12, height);
    clearColor(0.94f, 0.75f, 0.19f, 1.0f);
    clear(ColorBufferBit);
    SDL_GL_SwapWindow(window);
    ++swaps;
    next += std::chrono::milliseconds(10);
    std::this_thread::sleep_until(next);
  }
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
}

// Calls `closing` once when the widget is about to close, before closing takes its native
// windows (and with them the frame's SDL window) away.
class CloseWatch : public QObject {
 public:
  CloseWatch(QWidget& widget, std::function<void()> closing) : QObject(&widget), FClosing(std::move(closing)) {
    widget.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && FClosing) std::exchange(FClosing, nullptr)();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FClosing;
};

}  // namespace

int main(int argc, char** argv) {
  bool openGl = false;
  int seconds = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--opengl") == 0) openGl = true;
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atoi(argv[++i]);
  }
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

  std::atomic<bool> stop = false;
  if (openGl) {
    // The render thread starts once the frame's SDL window exists, and stops when the form is
    // about to close: closing a form destroys its native windows, the frame's SDL window with them.
    std::atomic<long> swaps = 0;
    long swapsBeforeBlock = 0, swapsAfterBlock = 0;
    std::thread renderer;
    new CloseWatch(form, [&] {
      stop = true;
      if (renderer.joinable()) renderer.join();
    });
    // The picture is the render thread's alone: the frame's paints and new sizes leave it be.
    frame->SetPresentOnPaint(false);
    frame->OnAvailable = [&](tk::TObject*) {
      SDL_Window* const window = SDL_GetWindowFromID(frame->SdlWindow());
      if (window && !stop && !renderer.joinable()) renderer = std::thread([window, &stop, &swaps] { RenderWithOpenGl(window, stop, swaps); });
    };
    if (seconds > 0) {
      // Once the thread draws (a slow machine may take a while to show the form): half the time,
      // then the UI thread blocked for half a second, then the rest, then the form closes.
      auto* const drawing = new QTimer(&form);
      QObject::connect(drawing, &QTimer::timeout, [&, drawing] {
        if (swaps == 0) return;
        drawing->stop();
        QTimer::singleShot(seconds * 500, [&] {
          swapsBeforeBlock = swaps;
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          swapsAfterBlock = swaps;
          QTimer::singleShot(seconds * 500, [&form] { form.close(); });
        });
      });
      drawing->start(10);
    }
    const int status = application.Run(form);
    std::printf("swapped %ld, %ld while the UI thread was blocked\n", swaps.load(), swapsAfterBlock - swapsBeforeBlock);
    if (seconds > 0 && swapsAfterBlock - swapsBeforeBlock < 5) {
      std::fprintf(stderr, "the render thread did not draw while the UI thread was blocked\n");
      return 1;
    }
    return status;
  }

  // The mailbox is shared: the producer may outlive the frame, its posts are then refused.
  const std::shared_ptr<TFrameMailbox> mailbox = frame->Mailbox();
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
