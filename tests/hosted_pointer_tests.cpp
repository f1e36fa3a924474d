// Hosted SDL code takes the pointer as from SDL's own window: relative mode, a capture of a drag
// and a window grab work at any moment of a press, and the toolkit gets the pointer back without
// a button stuck down. The program's loop (the frame's OnTimer) reads SDL's events and runs the
// hosted code, as a program hosting SDL code does.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>
#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/hosted_input_fixture.h"

namespace {

using testsupport::WaitUntil;

class HostedPointerTest : public testsupport::HostedInputTest {
 protected:
  void SetUp() override {
    HostedInputTest::SetUp();
    frame->OnMouseUp = [this](tk::TObject*, tk::TMouseButton, tk::TShiftState, int, int) { ++toolkitReleases; };
    frame->OnTimer = [this](tk::TObject*) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) polled.push_back(event);
      if (hosted) hosted();
    };
    frame->SetFramerate(50);
    frame->SetActive(true);
    testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
    polled.clear();
  }

  void TearDown() override {
    hosted = nullptr;
    SDL_SetWindowMouseRect(window, nullptr);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_CaptureMouse(SDL_FALSE);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowGrab(window, SDL_FALSE);
    HostedInputTest::TearDown();
  }

  // Waits until the loop has read an event `wanted` accepts; the last such event.
  std::optional<SDL_Event> Await(const std::function<bool(const SDL_Event&)>& wanted) {
    std::optional<SDL_Event> found;
    std::size_t seen = 0;
    WaitUntil([&] {
      for (; seen < polled.size() && !found; ++seen)
        if (wanted(polled[seen])) found = polled[seen];
      return found.has_value();
    });
    EXPECT_TRUE(found) << "the awaited event never came";
    polled.clear();
    return found;
  }

  // Dear ImGui's SDL backend captures the pointer at every frame while a button is down.
  void CaptureWhileAButtonIsDown() {
    hosted = [this] {
      if (SDL_CaptureMouse(SDL_GetMouseState(nullptr, nullptr) != 0 ? SDL_TRUE : SDL_FALSE) != 0) refusals.push_back(SDL_GetError());
    };
  }

  // What SDL reported of a drag: pressed at (30, 30) of the X window, moved 260 pixels right of
  // the press while hosted code captures the pointer, released there.
  struct TDrag {
    int motionX = 0, releaseX = 0;
  };
  TDrag Drag(SDL_Window* target, unsigned long xWindow) {
    const xprobe::Geometry at = display.GeometryOf(xWindow);
    display.MovePointer(at.x + 30, at.y + 30);
    display.Button(1, true);
    Await(Is(SDL_MOUSEBUTTONDOWN));
    EXPECT_TRUE(WaitUntil([&] { return (SDL_GetWindowFlags(target) & SDL_WINDOW_MOUSE_CAPTURE) != 0; })) << "no capture";
    display.MovePointer(at.x + 30 + 260, at.y + 30);
    display.Sync();
    TDrag drag;
    if (const auto moved = Await([](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION && e.motion.x >= 30 + 250; })) {
      EXPECT_EQ(moved->motion.windowID, SDL_GetWindowID(target));
      EXPECT_EQ(moved->motion.state, SDL_BUTTON_LMASK);
      drag.motionX = moved->motion.x;
    }
    display.Button(1, false);
    if (const auto released = Await(Is(SDL_MOUSEBUTTONUP))) drag.releaseX = released->button.x;
    return drag;
  }

  // The toolkit has every button up again and heard of the release once.
  void ExpectToolkitGotThePointerBack() {
    EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::mouseButtons() == Qt::NoButton; })) << "a button stays down for the toolkit";
    EXPECT_EQ(toolkitReleases, 1);
    EXPECT_TRUE(WaitUntil([&] { return display.PointerGrabbable(); })) << "the pointer stays held";
  }

  std::vector<SDL_Event> polled;
  std::function<void()> hosted;
  std::vector<std::string> refusals;
  int toolkitReleases = 0;
};

TEST_F(HostedPointerTest, ADragCapturedByHostedCodeGoesOnPastTheFramesEdgeUnclamped) {
  CaptureWhileAButtonIsDown();
  const TDrag drag = Drag(window, frame->winId());
  EXPECT_EQ(drag.motionX, 30 + 260);
  EXPECT_EQ(drag.releaseX, 30 + 260);
  ExpectToolkitGotThePointerBack();
  EXPECT_TRUE(refusals.empty()) << "the X server refused SDL's capture: " << refusals.front();
}

// The same drag, captured the same way, on SDL's own window and on a frame of one program.
TEST_F(HostedPointerTest, ACapturedDragGivesTheSameEventsOnSdlsOwnWindowAndOnAFrame) {
  CaptureWhileAButtonIsDown();
  SDL_Window* const own = SDL_CreateWindow("SDL's own window", 500, 300, 200, 150, SDL_WINDOW_SHOWN);
  ASSERT_NE(own, nullptr) << SDL_GetError();
  const std::optional<unsigned long> ownX = display.WaitForWindow("SDL's own window", 5);
  ASSERT_TRUE(ownX);
  display.Focus(*ownX);
  ASSERT_TRUE(WaitUntil([&] { return SDL_GetKeyboardFocus() == own; }));
  const TDrag onOwn = Drag(own, *ownX);
  SDL_DestroyWindow(own);

  display.Focus(form->winId());
  ASSERT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
  // The form may never have lost the focus in the toolkit's view: the frame takes it anew.
  edit->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
  frame->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return SDL_GetKeyboardFocus() == window; }));
  const TDrag onFrame = Drag(window, frame->winId());

  EXPECT_EQ(onOwn.motionX, 30 + 260);
  EXPECT_EQ(onFrame.motionX, onOwn.motionX);
  EXPECT_EQ(onFrame.releaseX, onOwn.releaseX);
  ExpectToolkitGotThePointerBack();
  EXPECT_TRUE(refusals.empty()) << "the X server refused SDL's capture: " << refusals.front();
}

// "Hold a button to look around": relative mode while a button is down.
TEST_F(HostedPointerTest, RelativeModeTakenOnAPressLeavesLaterGrabsWorking) {
  hosted = [] { SDL_SetRelativeMouseMode(SDL_GetMouseState(nullptr, nullptr) != 0 ? SDL_TRUE : SDL_FALSE); };
  PointAt(40, 30);
  display.Button(1, true);
  Await(Is(SDL_MOUSEBUTTONDOWN));
  ASSERT_TRUE(WaitUntil([&] { return SDL_GetRelativeMouseMode(); }));
  EXPECT_FALSE(display.PointerGrabbable());
  display.Button(1, false);
  Await(Is(SDL_MOUSEBUTTONUP));
  ASSERT_TRUE(WaitUntil([&] { return !SDL_GetRelativeMouseMode(); }));
  ExpectToolkitGotThePointerBack();
  // SDL was never refused the pointer, so it still grabs it when hosted code asks.
  hosted = nullptr;
  SDL_SetWindowGrab(window, SDL_TRUE);
  EXPECT_FALSE(display.PointerGrabbable()) << "SDL gave up grabbing the pointer";
  SDL_SetWindowGrab(window, SDL_FALSE);
  EXPECT_TRUE(display.PointerGrabbable());
}

// Hosted code warps the pointer into the frame and pumps SDL before the toolkit's loop runs again:
// SDL has the pointer there at once, as the X server tells it for its own window, and the
// toolkit's later delivery of the same motion makes no second entering or motion.
TEST_F(HostedPointerTest, AWarpIntoTheFrameIsSdlsAtItsNextPumpAndOnlyOnce) {
  frame->SetActive(false);  // nothing but this test reads SDL's events
  ASSERT_NE(SDL_GetMouseFocus(), window);
  SDL_WarpMouseInWindow(window, Px(30), Px(20));
  const xprobe::Geometry at = display.GeometryOf(frame->winId());
  ASSERT_EQ(display.PointerPosition(), std::make_pair(at.x + Px(30), at.y + Px(20)));
  SDL_PumpEvents();
  EXPECT_EQ(SDL_GetMouseFocus(), window) << "SDL has not heard of the warp";
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, Px(30));
  EXPECT_EQ(y, Px(20));
  // The toolkit delivers the same entering and motion once its loop runs.
  ASSERT_TRUE(WaitUntil([&] { return frame->underMouse(); }));
  PointAt(40, 30);  // a motion of the user's after it, which the toolkit delivers last
  const std::vector<SDL_Event> events = PollUntil([&](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION && e.motion.x == Px(40); });
  int enters = 0, warpedMotions = 0;
  for (const SDL_Event& e : events) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_ENTER) ++enters;
    if (e.type == SDL_MOUSEMOTION && e.motion.x == Px(30) && e.motion.y == Px(20)) ++warpedMotions;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(warpedMotions, 1);
}

// What holds the pointer in, in the frame's units, and how hosted code asks for it.
struct TConfinement {
  const char* name;
  QRect area;
  std::function<void(SDL_Window*, const SDL_Rect&)> take;
};

// However far the user pushes the pointer, it stays where hosted code confined it.
TEST_F(HostedPointerTest, APointerConfinedByHostedCodeStaysInsideWhereverTheUserPushesIt) {
  const TConfinement confinements[] = {
      {"window grab", QRect(0, 0, 160, 120), [](SDL_Window* w, const SDL_Rect&) { SDL_SetWindowGrab(w, SDL_TRUE); }},
      {"mouse rectangle", QRect(20, 10, 60, 40), [](SDL_Window* w, const SDL_Rect& r) { SDL_SetWindowMouseRect(w, &r); }},
  };
  for (const TConfinement& c : confinements) {
    SCOPED_TRACE(c.name);
    ClickFrame(c.area.x() + 10, c.area.y() + 10);  // SDL confines the pointer for the window with the focus
    ASSERT_TRUE(WaitUntil([&] { return SDL_GetKeyboardFocus() == window; }));
    const SDL_Rect pixels{Px(c.area.x()), Px(c.area.y()), Px(c.area.width()), Px(c.area.height())};
    c.take(window, pixels);
    testsupport::SyncSdlDisplay();  // the X server holds the pointer in before the user pushes it
    const xprobe::Geometry at = display.GeometryOf(frame->winId());
    const QRect held(at.x + pixels.x, at.y + pixels.y, pixels.w, pixels.h);
    // Pushed far past the bottom right, then far past the top left, as a mouse moves it.
    for (const auto& [byX, byY] : {std::pair{at.width + 200, at.height + 100}, std::pair{-2 * at.width - 400, -2 * at.height - 200}}) {
      display.MovePointerBy(byX, byY);
      display.Sync();
      const auto [x, y] = display.PointerPosition();
      EXPECT_TRUE(held.contains(x, y)) << "the pointer left for (" << x << ", " << y << ") when pushed by (" << byX << ", " << byY << ")";
    }
    SDL_SetWindowGrab(window, SDL_FALSE);
    SDL_SetWindowMouseRect(window, nullptr);
    testsupport::SyncSdlDisplay();
    display.MovePointerBy(at.width + 200, 0);
    display.Sync();
    EXPECT_GE(display.PointerPosition().first, at.x + at.width) << "the pointer stays held";
  }
}

// A cursor hosted code hides or changes shows over the frame, also after the pointer left the
// frame and came back (the toolkit sets cursors of its own windows as the pointer enters them).
TEST_F(HostedPointerTest, ACursorHostedCodeHidesOrChangesShowsOverTheFrame) {
  PointAt(40, 30);
  ASSERT_TRUE(WaitUntil([&] { return frame->underMouse(); }));
  const unsigned long arrow = display.CursorSerial();
  SDL_Cursor* const crosshair = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
  ASSERT_NE(crosshair, nullptr) << SDL_GetError();
  const auto reenter = [&](int x) {
    PointAt(OutsideX(), 100);
    ASSERT_TRUE(WaitUntil([&] { return !frame->underMouse(); }));
    PointAt(x, 30);
    PollUntil([&](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION && e.motion.x == Px(x); });
  };
  SDL_SetCursor(crosshair);
  EXPECT_TRUE(WaitUntil([&] { return display.CursorSerial() != arrow; })) << "the frame shows the toolkit's cursor";
  const unsigned long crosshairSerial = display.CursorSerial();
  reenter(50);
  EXPECT_EQ(display.CursorSerial(), crosshairSerial) << "the cursor changed back as the pointer came in";
  SDL_ShowCursor(SDL_DISABLE);
  EXPECT_TRUE(WaitUntil([&] { return display.CursorInvisible(); })) << "the hidden cursor shows";
  reenter(60);
  EXPECT_TRUE(display.CursorInvisible()) << "the hidden cursor shows again after the pointer came in";
  SDL_ShowCursor(SDL_ENABLE);
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_FreeCursor(crosshair);
}

}  // namespace
