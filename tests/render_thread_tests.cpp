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

class RenderThreadTest : public FrameTest {
 protected:
  // Clears to the colour of each picture and swaps, until told to stop; `shown` is the last
  // picture swapped.
  void Render(SDL_Window* window) {
    SDL_GLContext const context = SDL_GL_CreateContext(window);
    if (!context) {
      failed = SDL_GetError();
      started = true;
      return;
    }
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Finish = void (*)();
    const auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    started = true;
    for (unsigned n = 1; !stop; ++n) {
      const unsigned colour = ColourOf(n);
      clearColor(((colour >> 16) & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f, (colour & 0xff) / 255.0f, 1.0f);
      clear(0x4000 /* GL_COLOR_BUFFER_BIT */);
      SDL_GL_SwapWindow(window);
      finish();
      shown = n;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
  }

  std::atomic<bool> started{false}, stop{false};
  std::atomic<unsigned> shown{0};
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

}  // namespace
