// Window calls hosted SDL code makes on a frame's window: the frame is placed, sized, stacked and
// shown as its widget is, whatever hosted code asks of SDL, and SDL reports where the window
// really is; each call made nothing of says so in one debug line.
#include <gtest/gtest.h>

#include <QRect>
#include <SDL.h>

#include <functional>
#include <string>
#include <utility>

#include "support/hosted_input_fixture.h"
#include "toolkit/debug_output.h"

namespace {

using testsupport::WaitUntil;

class HostedWindowTest : public testsupport::HostedInputTest {
 protected:
  void SetUp() override {
    HostedInputTest::SetUp();
    frame->OnTimer = [this](tk::TObject*) {
      if (hosted) std::exchange(hosted, nullptr)();
      ++ticks;
    };
    frame->SetFramerate(50);
    frame->SetActive(true);
  }

  // The toolkit has read everything the X server sent before a pointer motion into the frame
  // (a move of the frame's window among it): the motion reached hosted code through it.
  void AwaitToolkitTurn(int x) {
    PointAt(x, 40);
    PollUntil([&](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION && e.motion.x == Px(x); });
  }

  // The frame's window where its widget is, and SDL reporting that place and size.
  void ExpectFrameUnmoved(const QRect& widget, const xprobe::Geometry& x) {
    EXPECT_EQ(frame->geometry(), widget) << "the widget moved";
    const xprobe::Geometry now = display.GeometryOf(frame->winId());
    EXPECT_EQ(now.x, x.x) << "the X window moved";
    EXPECT_EQ(now.y, x.y);
    EXPECT_EQ(now.width, x.width) << "the X window was resized";
    EXPECT_EQ(now.height, x.height);
    int left = 0, top = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &left, &top);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(left, x.x) << "SDL reports another place";
    EXPECT_EQ(top, x.y);
    EXPECT_EQ(width, x.width) << "SDL reports another size";
    EXPECT_EQ(height, x.height);
  }

  std::function<void()> hosted;
  int ticks = 0;
};

struct TPlaceCall {
  const char* name;
  std::function<void(SDL_Window*)> call;
  const char* line;  // what the debug line names; none: no line
};

TEST_F(HostedWindowTest, CallsThatWouldPlaceOrSizeTheWindowLeaveTheFrameWhereItsWidgetIs) {
  const TPlaceCall calls[] = {
      {"position", [](SDL_Window* w) { SDL_SetWindowPosition(w, 5, 7); }, "SDL_SetWindowPosition(5, 7)"},
      {"size", [](SDL_Window* w) { SDL_SetWindowSize(w, 300, 200); }, "SDL_SetWindowSize(300, 200)"},
      {"minimum size", [](SDL_Window* w) { SDL_SetWindowMinimumSize(w, 400, 300); }, "SDL_SetWindowSize(400, 300)"},
      {"maximum size", [](SDL_Window* w) { SDL_SetWindowMaximumSize(w, 50, 40); }, "SDL_SetWindowSize(50, 40)"},
      {"raise", [](SDL_Window* w) { SDL_RaiseWindow(w); }, nullptr},
      // Full screen is the frame's own: rehosting_tests.
      // What a window manager shows: properties of a child window nobody reads. Bordered and
      // resizable ask to keep the window's size and place too.
      {"title", [](SDL_Window* w) { SDL_SetWindowTitle(w, "hosted"); }, nullptr},
      {"opacity", [](SDL_Window* w) { SDL_SetWindowOpacity(w, 0.5f); }, nullptr},
      {"borderless", [](SDL_Window* w) { SDL_SetWindowBordered(w, SDL_FALSE); }, nullptr},
      {"resizable", [](SDL_Window* w) { SDL_SetWindowResizable(w, SDL_TRUE); }, nullptr},
      {"always on top", [](SDL_Window* w) { SDL_SetWindowAlwaysOnTop(w, SDL_TRUE); }, nullptr},
  };
  int turn = 0;
  for (const TPlaceCall& c : calls) {
    SCOPED_TRACE(c.name);
    const QRect widget = frame->geometry();
    const xprobe::Geometry x = display.GeometryOf(frame->winId());
    tk::DebugCapture lines;
    // Made inside the program's loop, as hosted code does.
    hosted = [&] { c.call(window); };
    ASSERT_TRUE(WaitUntil([&] { return !hosted; }));
    const int after = ticks;
    ASSERT_TRUE(WaitUntil([&] { return ticks > after; }));  // what the frame follows after a tick
    AwaitToolkitTurn(20 + 10 * (++turn % 2));
    ExpectFrameUnmoved(widget, x);
    EXPECT_EQ(NewXErrors(), 0);
    if (c.line) {
      EXPECT_EQ(lines.Lines(), 1) << lines.Text();
      EXPECT_TRUE(lines.Contains(c.line)) << lines.Text();
    } else {
      EXPECT_EQ(lines.Lines(), 0) << lines.Text();
    }
    SDL_SetWindowMinimumSize(window, 1, 1);
    SDL_SetWindowMaximumSize(window, 100000, 100000);
  }
}

// The frame shows while its widget does: hiding it from hosted code leaves it on the screen, and
// showing it while the widget is hidden leaves it off; SDL's flags say so at its next pump.
TEST_F(HostedWindowTest, ShowingAndHidingFollowTheWidgetAlone) {
  {
    tk::DebugCapture lines;
    SDL_HideWindow(window);
    SDL_PumpEvents();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) << "SDL believes the frame hidden";
    EXPECT_TRUE(display.Mapped(frame->winId())) << "the frame's window was unmapped";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(lines.Lines(), 1) << lines.Text();
    EXPECT_TRUE(lines.Contains("SDL_HideWindow")) << lines.Text();
  }
  frame->hide();
  ASSERT_TRUE(WaitUntil([&] { return !display.Mapped(frame->winId()); }));
  ASSERT_TRUE(WaitUntil([&] {
    SDL_PumpEvents();
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0;
  }));
  tk::DebugCapture lines;
  const int errors = tk::XErrorCount();
  SDL_ShowWindow(window);
  SDL_PumpEvents();
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) << "SDL believes the hidden frame shown";
  display.Sync();
  EXPECT_FALSE(display.Mapped(frame->winId())) << "the hidden frame's window was mapped";
  EXPECT_EQ(lines.Lines(), 1) << lines.Text();
  EXPECT_TRUE(lines.Contains("SDL_ShowWindow")) << lines.Text();
  EXPECT_EQ(tk::XErrorCount(), errors) << "SDL gave the focus to an unmapped window";
}

// Hosted code lets the frame's window go (as it would its own window at its end): the frame keeps
// drawing on a window of its own.
TEST_F(HostedWindowTest, AWindowDestroyedByHostedCodeLeavesTheFrameDrawing) {
  hosted = [&] { SDL_DestroyWindow(window); };
  ASSERT_TRUE(WaitUntil([&] { return !hosted; }));
  frame->FillColor({0, 200, 0, 255}, 255);
  frame->Flip();
  frame->update();
  EXPECT_TRUE(WaitUntil([&] { return display.PixelAt(frame->winId(), 10, 10) == 0x00c800; }))
      << "the frame no longer draws";
  EXPECT_NE(SDL_GetWindowFromID(frame->SdlWindow()), nullptr);
}

}  // namespace
