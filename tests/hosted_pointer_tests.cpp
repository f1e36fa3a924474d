// Hosted SDL code takes the pointer as from SDL's own window: relative mode, a capture of a drag
// and a window grab work at any moment of a press, and the toolkit gets the pointer back without
// a button stuck down.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <SDL.h>

#include "support/hosted_input_fixture.h"

namespace {

using testsupport::WaitUntil;

class HostedPointerTest : public testsupport::HostedInputTest {
 protected:
  void SetUp() override {
    HostedInputTest::SetUp();
    frame->OnMouseUp = [this](tk::TObject*, tk::TMouseButton, tk::TShiftState, int, int) { ++toolkitReleases; };
    // The program's loop runs and reads SDL's events, as a program hosting SDL code does.
    frame->SetFramerate(50);
    frame->SetActive(true);
    testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
    Drain();
  }

  void TearDown() override {
    SDL_CaptureMouse(SDL_FALSE);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowGrab(window, SDL_FALSE);
    HostedInputTest::TearDown();
  }

  void PressOnFrame(int x, int y) {
    PointAt(x, y);
    display.Button(1, true);
    PollUntil(Is(SDL_MOUSEBUTTONDOWN));
  }

  // The toolkit has every button up again and heard of the release once.
  void ExpectToolkitGotThePointerBack() {
    EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::mouseButtons() == Qt::NoButton; })) << "a button stays down for the toolkit";
    EXPECT_EQ(toolkitReleases, 1);
    EXPECT_TRUE(WaitUntil([&] { return display.PointerGrabbable(); })) << "the pointer stays held";
  }

  int toolkitReleases = 0;
};

// Dear ImGui's SDL backend captures the pointer at every tick while a button is down.
TEST_F(HostedPointerTest, ADragCapturedByHostedCodeGoesOnPastTheFramesEdgeUnclamped) {
  int failures = 0;
  frame->OnTimer = [&](tk::TObject*) {
    if (SDL_CaptureMouse(SDL_GetMouseState(nullptr, nullptr) != 0 ? SDL_TRUE : SDL_FALSE) != 0) ++failures;
  };
  PressOnFrame(80, 60);
  ASSERT_TRUE(WaitUntil([&] { return SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_CAPTURE; }));
  const xprobe::Geometry at = display.GeometryOf(frame->winId());
  const int beyond = Px(80) + 260;
  display.MovePointer(at.x + beyond, at.y + Px(60));
  display.Sync();
  const auto moved = PollUntil([&](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION && e.motion.x == beyond; });
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.back().motion.windowID, Id());
  EXPECT_EQ(moved.back().motion.state, SDL_BUTTON_LMASK);
  display.Button(1, false);
  const auto released = PollUntil(Is(SDL_MOUSEBUTTONUP));
  ASSERT_FALSE(released.empty());
  EXPECT_EQ(released.back().button.x, beyond);
  ExpectToolkitGotThePointerBack();
  EXPECT_EQ(failures, 0) << "the X server refused SDL's capture";
}

// "Hold a button to look around": relative mode while a button is down.
TEST_F(HostedPointerTest, RelativeModeTakenOnAPressLeavesLaterGrabsWorking) {
  frame->OnTimer = [&](tk::TObject*) { SDL_SetRelativeMouseMode(SDL_GetMouseState(nullptr, nullptr) != 0 ? SDL_TRUE : SDL_FALSE); };
  PressOnFrame(40, 30);
  ASSERT_TRUE(WaitUntil([&] { return SDL_GetRelativeMouseMode(); }));
  EXPECT_FALSE(display.PointerGrabbable());
  display.Button(1, false);
  PollUntil(Is(SDL_MOUSEBUTTONUP));
  ASSERT_TRUE(WaitUntil([&] { return !SDL_GetRelativeMouseMode(); }));
  ExpectToolkitGotThePointerBack();
  // SDL was never refused the pointer, so it still grabs it when hosted code asks.
  frame->OnTimer = nullptr;
  SDL_SetWindowGrab(window, SDL_TRUE);
  EXPECT_FALSE(display.PointerGrabbable()) << "SDL gave up grabbing the pointer";
  SDL_SetWindowGrab(window, SDL_FALSE);
  EXPECT_TRUE(display.PointerGrabbable());
}

}  // namespace
