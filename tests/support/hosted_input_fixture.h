#pragma once
// A frame with a line edit beside it on a focused form, SDL's events polled as hosted code polls
// them, and the X server to give input through as a user does.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <SDL.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/frame_fixture.h"
#include "x11_probe.h"

namespace testsupport {

class HostedInputTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(TSdlFrame::rtSoftware, 160, 120, 20);
    edit = new QLineEdit(form.get());
    edit->setGeometry(220, 10, 150, 30);
    ASSERT_TRUE(ShowAndPaint(frame));
    display.Focus(form->winId());
    ASSERT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
    window = SDL_GetWindowFromID(frame->SdlWindow());
    ASSERT_NE(window, nullptr);
    PointAt(OutsideX(), 100);
    ASSERT_TRUE(WaitUntil([&] { return !frame->underMouse(); }));
    Drain();
  }

  void TearDown() override {
    for (unsigned button = 1; button <= 3; ++button) display.Button(button, false);
    FrameTest::TearDown();
  }

  // Pixels per unit of the frame: SDL measures a wrapped window in pixels.
  double Ratio() { return static_cast<double>(display.GeometryOf(frame->winId()).width) / frame->width(); }
  int Px(int units) { return static_cast<int>(std::floor(units * Ratio())); }
  int OutsideX() { return 200; }

  // Puts the pointer at a position in a frame's units (negative or beyond: outside it).
  void PointAt(int x, int y) { PointAt(frame, x, y); }
  void PointAt(const TSdlFrame* target, int x, int y) {
    const xprobe::Geometry at = display.GeometryOf(target->winId());
    display.MovePointer(at.x + Px(x), at.y + Px(y));
    display.Sync();
  }

  void Drain() {
    testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Polls SDL while the message loop runs until an event `last` accepts arrives; everything polled.
  std::vector<SDL_Event> PollUntil(const std::function<bool(const SDL_Event&)>& last) {
    std::vector<SDL_Event> polled;
    bool seen = false;
    WaitUntil([&] {
      SDL_Event event;
      while (!seen && SDL_PollEvent(&event)) {
        polled.push_back(event);
        seen = last(event);
      }
      return seen;
    });
    EXPECT_TRUE(seen) << "the awaited event never came";
    return polled;
  }

  static std::function<bool(const SDL_Event&)> Is(Uint32 type) {
    return [type](const SDL_Event& e) { return e.type == type; };
  }
  static std::function<bool(const SDL_Event&)> IsWindowEvent(Uint8 which) {
    return [which](const SDL_Event& e) { return e.type == SDL_WINDOWEVENT && e.window.event == which; };
  }
  // The window an event names; 0 for events of no window.
  static Uint32 WindowOf(const SDL_Event& e) {
    switch (e.type) {
      case SDL_WINDOWEVENT: return e.window.windowID;
      case SDL_MOUSEMOTION: return e.motion.windowID;
      case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return e.button.windowID;
      case SDL_MOUSEWHEEL: return e.wheel.windowID;
      case SDL_KEYDOWN: case SDL_KEYUP: return e.key.windowID;
      case SDL_TEXTINPUT: return e.text.windowID;
      case SDL_TEXTEDITING: return e.edit.windowID;
      default: return 0;
    }
  }
  static const SDL_Event* Find(const std::vector<SDL_Event>& polled, const std::function<bool(const SDL_Event&)>& wanted) {
    for (const SDL_Event& e : polled)
      if (wanted(e)) return &e;
    return nullptr;
  }
  Uint32 Id() const { return frame->SdlWindow(); }

  void ClickFrame(int x, int y) {
    PointAt(x, y);
    display.Button(1, true);
    display.Button(1, false);
    PollUntil(Is(SDL_MOUSEBUTTONUP));
  }

  TSdlFrame* frame = nullptr;
  QLineEdit* edit = nullptr;
  SDL_Window* window = nullptr;
  xprobe::Display display;
};


}  // namespace testsupport
