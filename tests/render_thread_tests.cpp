// Hosted code drawing with OpenGL on a thread of its own: its context made current on the frame's
// window there, swapped there, while the UI thread hands the frame input to SDL on the same X
// connection and is blocked now and then. Also run under ThreadSanitizer (make test-tsan).
#include <QApplication>
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/frame_fixture.h"
#include "x11_probe.h"

namespace {

using msgloop::WaitUntil;
using testsupport::FrameTest;

// The colour of the render thread's picture number `n`: a new one for each swap.
unsigned ColourOf(unsigned n) { return 0x400000u | ((n * 7) & 0xffu) << 8 | ((n * 13) & 0xffu); }

// The render thread's own OpenGL context on the window, current on that thread while it lives,
// and the few OpenGL calls it draws with.
class ThreadContext {
 public:
  explicit ThreadContext(SDL_Window* window) : FWindow(window), FContext(SDL_GL_CreateContext(window)) {
    if (!FContext) return;
    FClearColor = reinterpret_cast<void (*)(float, float, float, float)>(SDL_GL_GetProcAddress("glClearColor"));
    FClear = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glClear"));
    FFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    FViewport = reinterpret_cast<void (*)(int, int, int, int)>(SDL_GL_GetProcAddress("glViewport"));
  }
  ~ThreadContext() {
    if (!FContext) return;
    SDL_GL_MakeCurrent(FWindow, nullptr);
    SDL_GL_DeleteContext(FContext);
  }
  ThreadContext(const ThreadContext&) = delete;
  ThreadContext& operator=(const ThreadContext&) = delete;

  explicit operator bool() const { return FContext != nullptr; }
  // The whole viewport in one colour, finished before this returns.
  void Fill(unsigned colour) const {
    FClearColor(((colour >> 16) & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f, (colour & 0xff) / 255.0f, 1.0f);
    FClear(0x4000 /* GL_COLOR_BUFFER_BIT */);
    FFinish();
  }
  void Viewport(int width, int height) const { FViewport(0, 0, width, height); }
  void Swap() const {
    SDL_GL_SwapWindow(FWindow);
    FFinish();
  }

 private:
  SDL_Window* FWindow;
  SDL_GLContext FContext;
  void (*FClearColor)(float, float, float, float) = nullptr;
  void (*FClear)(unsigned) = nullptr;
  void (*FFinish)() = nullptr;
  void (*FViewport)(int, int, int, int) = nullptr;
};

class RenderThreadTest : public FrameTest {
 protected:
  // Says the thread started, and why it cannot draw when its context was not made.
  bool Started(const ThreadContext& gl) {
    if (!gl) failed = SDL_GetError();
    started = true;
    return static_cast<bool>(gl);
  }

  // Clears to the colour of each picture and swaps, until told to stop; `shown` is the last
  // picture swapped.
  void Render(SDL_Window* window) {
    const ThreadContext gl(window);
    if (!Started(gl)) return;
    for (unsigned n = 1; !stop; ++n) {
      gl.Fill(ColourOf(n));
      gl.Swap();
      shown = n;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Like Render, but each picture is drawn in two steps a while apart: first all in the colour of
  // an unfinished picture, which is never swapped, then in the picture's own colour. The thread
  // takes SDL's window events off the queue as its own loop would: `told` is the last size SDL
  // told it, `drawable` SDL_GL_GetDrawableSize at the first swap after that, `swappedAt` the size
  // of the last picture swapped.
  static constexpr unsigned Unfinished = 0xff00ff;
  void RenderInTwoSteps(SDL_Window* window) {
    const ThreadContext gl(window);
    if (!Started(gl)) return;
    for (unsigned n = 1; !stop; ++n) {
      bool resized = false;
      SDL_Event events[8];
      for (int count; (count = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT)) > 0;)
        for (int i = 0; i < count; ++i)
          if (events[i].window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            told = Packed(events[i].window.data1, events[i].window.data2);
            resized = true;
          }
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window, &w, &h);
      gl.Viewport(w, h);
      gl.Fill(Unfinished);
      std::this_thread::sleep_for(std::chrono::milliseconds(12));
      gl.Fill(ColourOf(n));
      gl.Swap();
      if (resized) drawable = Packed(w, h);
      swappedAt = Packed(w, h);
      shown = n;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static std::uint64_t Packed(int w, int h) { return static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h); }

  std::atomic<bool> started{false}, stop{false};
  std::atomic<unsigned> shown{0};
  std::atomic<std::uint64_t> told{0}, drawable{0}, swappedAt{0};
  const char* failed = nullptr;
};

TEST_F(RenderThreadTest, HostedOpenGlKeepsDrawingFromItsThreadWhileTheUiThreadHandsInputAndIsBlocked) {
  TSdlFrame* const frame = AddFrame(TSdlFrame::rtOpenGL, 160, 120, 20);
  ASSERT_TRUE(ShowAndPaint(frame));
  SDL_Window* const window = SDL_GetWindowFromID(frame->SdlWindow());
  ASSERT_NE(window, nullptr);
  xprobe::Display display;
  const xprobe::Geometry at = display.GeometryOf(frame->winId());

  std::thread renderer([&] { Render(window); });
  ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
  ASSERT_EQ(failed, nullptr) << failed;
  ASSERT_TRUE(WaitUntil([&] { return shown > 3; }));

  // Pointer motion through the X server, handed to SDL by the UI thread while the thread swaps.
  for (int i = 0; i < 40; ++i) {
    display.MovePointer(at.x + 10 + i * 3, at.y + 10 + i);
    display.Sync();
    QApplication::processEvents();
  }
  int x = 0, y = 0;
  EXPECT_TRUE(WaitUntil([&] {
    SDL_PumpEvents();
    SDL_GetMouseState(&x, &y);
    return SDL_GetMouseFocus() == window && x == 10 + 39 * 3 && y == 10 + 39;
  })) << "SDL has the pointer at " << x << "," << y;

  // The UI thread blocked (no event handled) while the thread swaps more pictures, and the screen
  // shows one of the newest.
  const unsigned before = shown;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       shown <= before + 3 && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(shown.load(), before + 3);
  const auto middle = [&] {
    const QImage image = display.Grab(frame->winId());
    return image.isNull() ? 0xdeadbeefu : image.pixel(image.width() / 2, image.height() / 2) & 0xffffffu;
  };
  bool newest = false;
  for (int tries = 0; tries < 50 && !newest; ++tries) {
    const unsigned showing = middle(), last = shown;
    newest = showing == ColourOf(last) || showing == ColourOf(last + 1) || (last > 0 && showing == ColourOf(last - 1));
    if (!newest) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(newest) << std::hex << middle() << " against " << ColourOf(shown);

  stop = true;
  renderer.join();
  EXPECT_EQ(NewXErrors(), 0);
}

// A frame told that hosted code draws with OpenGL of its own never swaps the window's buffers
// itself: its paints and new sizes would show the thread's unfinished picture. The thread hears
// of each new size and draws its next picture at it.
TEST_F(RenderThreadTest, AFrameLeftToHostedOpenGlNeverShowsTheThreadsUnfinishedPicturesAndTellsItNewSizes) {
  TSdlFrame* const frame = AddFrame(TSdlFrame::rtOpenGL, 160, 120, 20);
  frame->SetPresentOnPaint(false);
  ASSERT_TRUE(ShowAndPaint(frame));
  SDL_Window* const window = SDL_GetWindowFromID(frame->SdlWindow());
  ASSERT_NE(window, nullptr);
  xprobe::Display display;

  std::thread renderer([&] { RenderInTwoSteps(window); });
  ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
  ASSERT_EQ(failed, nullptr) << failed;
  ASSERT_TRUE(WaitUntil([&] { return shown > 2; }));

  // Paints (as when uncovered) and new sizes, each followed by a look at the screen while the
  // thread is most likely between its two steps.
  const auto showing = [&](int x, int y) {
    const QImage image = display.Grab(frame->winId());
    return image.isNull() ? 0xdeadbeefu : Shown(image, frame, x, y);
  };
  int unfinishedSeen = 0;
  const QSize sizes[] = {{200, 150}, {180, 140}, {220, 160}};
  for (int i = 0; i < 24; ++i) {
    if (i % 8 == 7)
      frame->resize(sizes[i / 8]);
    else
      frame->repaint();
    QApplication::processEvents();
    if (showing(frame->width() / 2, frame->height() / 2) == Unfinished) ++unfinishedSeen;
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + i % 5));
  }
  EXPECT_EQ(unfinishedSeen, 0) << "the thread's unfinished picture reached the screen";

  // The last size reached the thread as an event, with SDL's drawable size, before its next swap,
  // and its pictures cover the frame at that size.
  const qreal ratio = frame->devicePixelRatioF();
  const std::uint64_t last = Packed(qRound(220 * ratio), qRound(160 * ratio));
  EXPECT_TRUE(WaitUntil([&] {
    QApplication::processEvents();
    return told == last && swappedAt == last;
  })) << "told " << (told >> 32) << "x" << (told & 0xffffffffu) << ", swapped at " << (swappedAt >> 32) << "x"
      << (swappedAt & 0xffffffffu);
  EXPECT_EQ(drawable.load(), last) << "the first swap after the event was at another size";
  bool covered = false;
  for (int tries = 0; tries < 50 && !covered; ++tries) {
    const unsigned corner = showing(frame->width() - 2, frame->height() - 2), last = shown;
    covered = corner == ColourOf(last) || corner == ColourOf(last + 1) || (last > 0 && corner == ColourOf(last - 1));
    if (!covered) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(covered) << std::hex << showing(frame->width() - 2, frame->height() - 2);

  stop = true;
  renderer.join();
  EXPECT_EQ(NewXErrors(), 0);
}

}  // namespace
