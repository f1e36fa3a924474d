// SDL code hosted on a frame polls SDL's events and state: pointer and window input given through
// the X server, as a user gives it, arrives there for the frame's window, with SDL's fields and
// SDL's state.
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <QWindow>
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/hosted_input_fixture.h"

namespace {

using testsupport::HostedInputTest;
using testsupport::WaitUntil;

TEST_F(HostedInputTest, PointerInputArrivesAsSdlEventsWithSdlsStateAfterEach) {
  struct Row {
    const char* action;
    std::function<void()> act;
    std::function<bool(const SDL_Event&)> last;        // the event that ends the action
    std::function<void(const SDL_Event&)> check;       // its fields
    Uint32 buttonsAfter;                               // SDL_GetMouseState's buttons afterwards
  };
  const auto at = [&](const SDL_Event& e, int x, int y) {
    EXPECT_EQ(e.button.x, Px(x));
    EXPECT_EQ(e.button.y, Px(y));
  };
  const auto press = [&](unsigned button) { return [&, button] { display.Button(button, true); }; };
  const auto release = [&](unsigned button) { return [&, button] { display.Button(button, false); }; };
  const auto clickOf = [&](unsigned button) { return [&, button] { display.Button(button, true); display.Button(button, false); }; };
  const std::vector<Row> rows = {
      {"enter and move", [&] { PointAt(40, 30); }, Is(SDL_MOUSEMOTION),
       [&](const SDL_Event& e) { EXPECT_EQ(e.motion.x, Px(40)); EXPECT_EQ(e.motion.y, Px(30)); EXPECT_EQ(e.motion.state, 0u); }, 0},
      {"press left", press(1), Is(SDL_MOUSEBUTTONDOWN),
       [&](const SDL_Event& e) { EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT); EXPECT_EQ(e.button.clicks, 1); at(e, 40, 30); }, SDL_BUTTON_LMASK},
      {"drag", [&] { PointAt(70, 50); }, Is(SDL_MOUSEMOTION),
       [&](const SDL_Event& e) {
         EXPECT_EQ(e.motion.x, Px(70)); EXPECT_EQ(e.motion.y, Px(50));
         EXPECT_EQ(e.motion.xrel, Px(70) - Px(40)); EXPECT_EQ(e.motion.yrel, Px(50) - Px(30));
         EXPECT_EQ(e.motion.state, SDL_BUTTON_LMASK);
       }, SDL_BUTTON_LMASK},
      {"release left", release(1), Is(SDL_MOUSEBUTTONUP),
       [&](const SDL_Event& e) { EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT); at(e, 70, 50); }, 0},
      {"press middle", press(2), Is(SDL_MOUSEBUTTONDOWN), [&](const SDL_Event& e) { EXPECT_EQ(e.button.button, SDL_BUTTON_MIDDLE); }, SDL_BUTTON_MMASK},
      {"release middle", release(2), Is(SDL_MOUSEBUTTONUP), [&](const SDL_Event& e) { EXPECT_EQ(e.button.button, SDL_BUTTON_MIDDLE); }, 0},
      {"press right", press(3), Is(SDL_MOUSEBUTTONDOWN), [&](const SDL_Event& e) { EXPECT_EQ(e.button.button, SDL_BUTTON_RIGHT); }, SDL_BUTTON_RMASK},
      {"release right", release(3), Is(SDL_MOUSEBUTTONUP), [&](const SDL_Event& e) { EXPECT_EQ(e.button.button, SDL_BUTTON_RIGHT); }, 0},
      {"double click", [&] { clickOf(1)(); clickOf(1)(); },
       [](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks == 2; },
       [&](const SDL_Event& e) { EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT); at(e, 70, 50); }, 0},
      {"wheel away", clickOf(4), Is(SDL_MOUSEWHEEL),
       [](const SDL_Event& e) { EXPECT_EQ(e.wheel.y, 1); EXPECT_EQ(e.wheel.x, 0); EXPECT_EQ(e.wheel.direction, SDL_MOUSEWHEEL_NORMAL); }, 0},
      {"wheel towards", clickOf(5), Is(SDL_MOUSEWHEEL), [](const SDL_Event& e) { EXPECT_EQ(e.wheel.y, -1); EXPECT_EQ(e.wheel.x, 0); }, 0},
      {"wheel left", clickOf(6), Is(SDL_MOUSEWHEEL), [](const SDL_Event& e) { EXPECT_EQ(e.wheel.x, -1); EXPECT_EQ(e.wheel.y, 0); }, 0},
      {"wheel right", clickOf(7), Is(SDL_MOUSEWHEEL), [](const SDL_Event& e) { EXPECT_EQ(e.wheel.x, 1); EXPECT_EQ(e.wheel.y, 0); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    row.act();
    const std::vector<SDL_Event> polled = PollUntil(row.last);
    if (polled.empty()) continue;
    const SDL_Event& last = polled.back();
    EXPECT_EQ(last.window.windowID, Id());
    row.check(last);
    int x = -1, y = -1;
    EXPECT_EQ(SDL_GetMouseState(&x, &y), row.buttonsAfter);
    EXPECT_EQ(SDL_GetMouseFocus(), window);
    if (last.type == SDL_MOUSEMOTION || last.type == SDL_MOUSEBUTTONDOWN || last.type == SDL_MOUSEBUTTONUP) {
      EXPECT_EQ(x, last.type == SDL_MOUSEMOTION ? last.motion.x : last.button.x);
      EXPECT_EQ(y, last.type == SDL_MOUSEMOTION ? last.motion.y : last.button.y);
    }
  }
}

// A smooth-scrolling mouse or a touchpad moves in fractions of a wheel's step (120 units a step):
// SDL's own windows sum them, give a whole step in y (x) each time the sum passes one, and the
// move itself in preciseY (preciseX). The X server cannot make such moves (XTest presses buttons
// 4 to 7, whole steps), so they are given as the toolkit's own wheel events, handed to the
// frame's window through the toolkit's event path: the lowest level the toolkit lets a program
// reach. One whole step comes through the X server.
TEST_F(HostedInputTest, FineWheelMovesAreSummedIntoWholeStepsWithTheFractionsInSdlsPreciseFields) {
  PointAt(40, 30);
  PollUntil(Is(SDL_MOUSEMOTION));
  Drain();
  struct Row {
    const char* moves;
    QPoint angle;   // the toolkit's angle delta of each move (x positive to the left)
    int count;      // moves
    int stepsX, stepsY;      // SDL's whole steps, summed
    float preciseX, preciseY;  // each event's
  };
  const Row rows[] = {
      {"eight eighths of a step away", {0, 15}, 8, 0, 1, 0.0f, 0.125f},
      {"two of one and a half steps towards", {0, -180}, 2, 0, -3, 0.0f, -1.5f},
      {"four quarters to the left", {30, 0}, 4, -1, 0, -0.25f, 0.0f},
      {"one whole step away", {0, 120}, 1, 0, 1, 0.0f, 1.0f},
  };
  const QPointF inside(40, 30);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.moves);
    for (int i = 0; i < row.count; ++i) {
      QWheelEvent wheel(inside, frame->mapToGlobal(inside), QPoint(), row.angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(frame->windowHandle(), &wheel);
    }
    int seen = 0, stepsX = 0, stepsY = 0;
    PollUntil([&](const SDL_Event& e) {
      if (e.type != SDL_MOUSEWHEEL) return false;
      EXPECT_EQ(e.wheel.windowID, Id());
      EXPECT_FLOAT_EQ(e.wheel.preciseX, row.preciseX);
      EXPECT_FLOAT_EQ(e.wheel.preciseY, row.preciseY);
      stepsX += e.wheel.x;
      stepsY += e.wheel.y;
      return ++seen == row.count;
    });
    EXPECT_EQ(stepsX, row.stepsX);
    EXPECT_EQ(stepsY, row.stepsY);
  }
  SCOPED_TRACE("one notch through the X server, after a fraction");
  QWheelEvent fraction(inside, frame->mapToGlobal(inside), QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(frame->windowHandle(), &fraction);
  display.Button(4, true);
  display.Button(4, false);
  int seen = 0, steps = 0;
  const auto polled = PollUntil([&](const SDL_Event& e) {
    if (e.type == SDL_MOUSEWHEEL) steps += e.wheel.y;
    return e.type == SDL_MOUSEWHEEL && ++seen == 2;
  });
  if (seen == 2) {
    EXPECT_FLOAT_EQ(Find(polled, Is(SDL_MOUSEWHEEL))->wheel.preciseY, 0.5f);
    EXPECT_FLOAT_EQ(polled.back().wheel.preciseY, 1.0f);
    EXPECT_EQ(polled.back().wheel.y, 1);
    EXPECT_EQ(steps, 1);
  }
}

TEST_F(HostedInputTest, ThePointerEnteringAndLeavingMovesSdlsMouseFocus) {
  PointAt(10, 10);
  const auto entered = PollUntil(IsWindowEvent(SDL_WINDOWEVENT_ENTER));
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.back().window.windowID, Id());
  EXPECT_EQ(SDL_GetMouseFocus(), window);
  PointAt(OutsideX(), 10);
  const auto left = PollUntil(IsWindowEvent(SDL_WINDOWEVENT_LEAVE));
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.back().window.windowID, Id());
  EXPECT_EQ(SDL_GetMouseFocus(), nullptr);
}

TEST_F(HostedInputTest, TheGlobalPointerMinusTheWindowPositionIsThePointerInTheFrameAfterTheFormMoved) {
  ClickFrame(40, 30);
  form->move(form->x() + 37, form->y() + 23);
  ASSERT_TRUE(WaitUntil([&] { return display.GeometryOf(frame->winId()).x > 37; }));
  testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
  frame->SetFramerate(50);
  frame->SetActive(true);  // the program's loop runs, so the pointer's screen position is followed
  PointAt(50, 20);
  PollUntil([&](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION && e.motion.x == Px(50) && e.motion.y == Px(20); });
  const auto agree = [&] {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_PumpEvents();
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    return gx - wx == Px(50) && gy - wy == Px(20);
  };
  EXPECT_TRUE(WaitUntil(agree));
}

// At a pixel ratio above 1 a pixel is a fraction of a unit: the pointer on any pixel, even or odd,
// reaches SDL on that pixel, in events and in SDL's state. The program polls from OnTimer, as
// hosted code does, so SDL follows the pointer on the screen too.
TEST_F(HostedInputTest, ThePointerOnAnyPixelReachesSdlOnThatPixelInEventsAndState) {
  std::vector<SDL_Event> polled;
  int loops = 0;
  frame->OnTimer = [&](tk::TObject*) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) polled.push_back(event);
    ++loops;
  };
  frame->SetFramerate(50);
  frame->SetActive(true);
  // SDL follows the pointer on the screen from the program's first poll on, once the X server has
  // its request for the pointer's moves.
  ASSERT_TRUE(WaitUntil([&] { return loops > 0; }));
  testsupport::SyncSdlDisplay();
  const auto awaited = [&](const std::function<bool(const SDL_Event&)>& wanted) -> const SDL_Event* {
    const SDL_Event* found = nullptr;
    WaitUntil([&] { return (found = Find(polled, wanted)) != nullptr; });
    return found;
  };
  const xprobe::Geometry at = display.GeometryOf(frame->winId());
  struct Pixel { int x, y; };
  for (const Pixel pixel : {Pixel{121, 77}, Pixel{101, 57}, Pixel{1, 1}, Pixel{at.width - 1, at.height - 1}, Pixel{122, 78}}) {
    SCOPED_TRACE(std::to_string(pixel.x) + "," + std::to_string(pixel.y));
    polled.clear();
    display.MovePointer(at.x + pixel.x, at.y + pixel.y);
    display.Sync();
    const SDL_Event* moved = awaited([&](const SDL_Event& e) {
      return e.type == SDL_MOUSEMOTION && std::abs(e.motion.x - pixel.x) <= 2 && std::abs(e.motion.y - pixel.y) <= 2;
    });
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->motion.windowID, Id());
    EXPECT_EQ(moved->motion.x, pixel.x);
    EXPECT_EQ(moved->motion.y, pixel.y);
    int gx = 0, gy = 0, wx = 0, wy = 0;
    EXPECT_TRUE(WaitUntil([&] {
      SDL_GetGlobalMouseState(&gx, &gy);
      SDL_GetWindowPosition(window, &wx, &wy);
      return gx - wx == pixel.x && gy - wy == pixel.y;
    })) << "global " << gx << "," << gy << " minus window " << wx << "," << wy;
    display.Button(1, true);
    display.Button(1, false);
    const SDL_Event* pressed = awaited(Is(SDL_MOUSEBUTTONDOWN));
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->button.x, pixel.x);
    EXPECT_EQ(pressed->button.y, pixel.y);
    ASSERT_NE(awaited(Is(SDL_MOUSEBUTTONUP)), nullptr);
    int x = -1, y = -1;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, pixel.x);
    EXPECT_EQ(y, pixel.y);
  }
  frame->SetActive(false);
}

TEST_F(HostedInputTest, RelativeModeGivesMotionBeyondTheEdgesWithTheCursorHiddenUntilTheFocusGoes) {
  ClickFrame(40, 30);
  ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
  frame->SetFramerate(50);
  frame->SetActive(true);  // the program's loop runs, so its relative mode is followed
  ASSERT_EQ(SDL_SetRelativeMouseMode(SDL_TRUE), 0);
  testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
  Drain();
  // The pointer is pushed far past the frame's right edge: the motion keeps coming.
  const xprobe::Geometry at = display.GeometryOf(frame->winId());
  const int beyond = at.width + 200;
  int moved = 0;
  for (int step = 1; step <= 10; ++step) display.MovePointer(at.x + Px(40) + beyond * step / 10, at.y + Px(30));
  display.Sync();
  PollUntil([&](const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
      EXPECT_EQ(e.motion.windowID, Id());
      moved += e.motion.xrel;
    }
    return moved >= beyond - Px(10);
  });
  EXPECT_GE(moved, beyond - Px(10)) << "the relative motion stopped at the frame's edge";
  EXPECT_TRUE(display.CursorInvisible()) << "the cursor shows in relative mode";
  EXPECT_FALSE(display.PointerGrabbable()) << "the pointer is not held in relative mode";
  // Another window takes the focus: the pointer is free again.
  QWidget other;
  other.setGeometry(500, 400, 100, 80);
  other.show();
  ASSERT_TRUE(WaitUntil([&] { return other.isVisible(); }));
  display.Focus(other.winId());
  PollUntil(IsWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(WaitUntil([&] { return display.PointerGrabbable(); })) << "the grab outlived the focus";
  SDL_SetRelativeMouseMode(SDL_FALSE);
}

TEST_F(HostedInputTest, AVirtualJoysticksEventsArriveWhileAnotherControlOfTheProgramHasTheFocus) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
  PointAt(OutsideX() + 60, 20);  // over the line edit: the program is active, no SDL window has the focus
  display.Button(1, true);
  display.Button(1, false);
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
  EXPECT_EQ(SDL_GetKeyboardFocus(), nullptr);
  Drain();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  PollUntil(Is(SDL_JOYDEVICEADDED));
  SDL_Joystick* const joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  const auto button = [](Uint8 which) {
    return [which](const SDL_Event& e) { return e.type == SDL_JOYBUTTONDOWN && e.jbutton.button == which; };
  };
  // Without background events SDL drops a press while no window of its own has the focus: button 0
  // pressed then never arrives, button 1 pressed after the frame's setting is back does.
  const std::string chosen = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0", SDL_HINT_OVERRIDE);
  SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(joystick, 0, SDL_RELEASED);
  SDL_JoystickUpdate();
  SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, chosen.c_str(), SDL_HINT_OVERRIDE);
  SDL_JoystickSetVirtualButton(joystick, 1, SDL_PRESSED);
  SDL_JoystickUpdate();
  const auto pressed = PollUntil(button(1));
  EXPECT_EQ(Find(pressed, button(0)), nullptr) << "the check is void: SDL passed the press on without the setting";
  if (!pressed.empty()) EXPECT_EQ(pressed.back().jbutton.which, id);
  SDL_JoystickSetVirtualAxis(joystick, 1, 20000);
  SDL_JoystickUpdate();
  const auto axis = PollUntil([](const SDL_Event& e) { return e.type == SDL_JOYAXISMOTION && e.jaxis.axis == 1 && e.jaxis.value != 0; });
  if (!axis.empty()) EXPECT_EQ(axis.back().jaxis.value, 20000);
  SDL_JoystickClose(joystick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  const auto removed = PollUntil(Is(SDL_JOYDEVICEREMOVED));
  if (!removed.empty()) EXPECT_EQ(removed.back().jdevice.which, id);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

// Input for one of several frames: motion, a click that gives it the keyboard focus and a key,
// then everything polled names that frame; the frame that had the pointer and the focus before
// may only report losing them.
TEST_F(HostedInputTest, EachOfSeveralFramesGetsOnlyItsOwnEventsAlsoAfterOneIsGoneOrRecreated) {
  TSdlFrame* second = AddFrame(TSdlFrame::rtSoftware, 160, 120, 20);
  second->move(20, 150);
  second->show();
  ASSERT_TRUE(WaitUntil([&] { return second->Available(); }));
  Drain();
  const auto inputTo = [&](TSdlFrame* target, const std::vector<Uint32>& before) {
    const Uint32 id = target->SdlWindow();
    static int step = 0;
    Drain();
    PointAt(target, 30 + 5 * ++step, 20);
    display.Button(1, true);
    display.Button(1, false);
    std::vector<SDL_Event> polled = PollUntil(Is(SDL_MOUSEBUTTONUP));
    EXPECT_TRUE(WaitUntil([&] { return target->hasFocus(); }));
    display.KeyState("a", true);
    display.KeyState("a", false);
    const auto keys = PollUntil(Is(SDL_KEYUP));
    polled.insert(polled.end(), keys.begin(), keys.end());
    for (const Uint32 type : {Uint32{SDL_MOUSEMOTION}, Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_KEYDOWN}})
      EXPECT_NE(Find(polled, [&](const SDL_Event& e) { return e.type == type && WindowOf(e) == id; }), nullptr) << "no event " << type;
    for (std::size_t i = 0; i < polled.size(); ++i) {
      const SDL_Event& e = polled[i];
      const Uint32 named = WindowOf(e);
      if (named == 0 || named == id) continue;
      // As for SDL's own windows, the pointer leaving one moves it to the edge first.
      const bool leaving = e.type == SDL_MOUSEMOTION && i + 1 < polled.size() && WindowOf(polled[i + 1]) == named &&
                           IsWindowEvent(SDL_WINDOWEVENT_LEAVE)(polled[i + 1]);
      const bool letGo = e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_LEAVE || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                       e.window.event == SDL_WINDOWEVENT_EXPOSED);
      const bool previousLetGo = std::find(before.begin(), before.end(), named) != before.end() && (leaving || letGo);
      EXPECT_TRUE(previousLetGo) << "event " << e.type << " (" << int(e.window.event) << ") names window " << named << ", not " << id
                                 << " at " << e.motion.x << "," << e.motion.y;
    }
    EXPECT_EQ(SDL_GetMouseFocus(), SDL_GetWindowFromID(id));
    EXPECT_EQ(SDL_GetKeyboardFocus(), SDL_GetWindowFromID(id));
  };
  {
    SCOPED_TRACE("first, second, first");
    inputTo(frame, {});
    inputTo(second, {Id()});
    inputTo(frame, {second->SdlWindow()});
  }
  {
    SCOPED_TRACE("the second frame's window re-created on another form");
    const Uint32 old = second->SdlWindow();
    QWidget other;
    other.setGeometry(450, 50, 250, 200);
    second->setParent(&other);
    second->move(10, 10);
    second->RecreateWnd();  // a change of parent keeps the window: re-created on purpose
    second->show();
    other.show();
    ASSERT_TRUE(WaitUntil([&] {
      return second->SdlWindow() != 0 && second->SdlWindow() != old && SDL_GetRenderer(SDL_GetWindowFromID(second->SdlWindow()));
    }));
    display.Focus(other.winId());
    ASSERT_TRUE(WaitUntil([&] { return other.isActiveWindow(); }));
    inputTo(second, {Id()});
    SCOPED_TRACE("the first frame destroyed");
    const Uint32 first = Id();
    delete frame;
    frame = second;
    inputTo(second, {});
    EXPECT_EQ(SDL_GetWindowFromID(first), nullptr);
    second->setParent(form.get());  // goes with the form, before the form on this stack
  }
}

// SDL's X11 code reports a window mapped, unmapped, resized and drawn again as SHOWN, HIDDEN,
// RESIZED and EXPOSED (with RESTORED, MINIMIZED and SIZE_CHANGED beside them, left out here).
TEST_F(HostedInputTest, ShowingHidingAndPaintingAFrameArriveAsSdlsWindowEvents) {
  TSdlFrame* late = AddFrame(TSdlFrame::rtSoftware, 100, 80, 20);
  late->move(20, 150);
  Drain();
  xprobe::Display probe;
  unsigned long cover = 0;
  struct Row {
    const char* action;
    std::function<void()> act;
    std::vector<Uint8> events;  // SHOWN, HIDDEN, RESIZED and EXPOSED polled for the frame, in order
  };
  const std::vector<Row> rows = {
      {"first shown", [&] { late->show(); }, {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}},
      {"hidden", [&] { late->hide(); }, {SDL_WINDOWEVENT_HIDDEN}},
      {"shown again", [&] { late->show(); }, {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}},
      {"updated", [&] { late->update(); }, {SDL_WINDOWEVENT_EXPOSED}},
      {"resized", [&] { late->resize(120, 90); }, {SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_EXPOSED}},
      {"covered and uncovered", [&] {
         cover = probe.Cover(probe.GeometryOf(late->winId()));
         probe.Uncover(cover);
       }, {SDL_WINDOWEVENT_EXPOSED}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    row.act();
    const Uint8 last = row.events.back();
    const auto polled = PollUntil([&](const SDL_Event& e) { return IsWindowEvent(last)(e) && e.window.windowID == late->SdlWindow(); });
    std::vector<Uint8> seen;
    for (const SDL_Event& e : polled) {
      if (e.type != SDL_WINDOWEVENT) continue;
      EXPECT_EQ(e.window.windowID, late->SdlWindow()) << "window event " << int(e.window.event);
      if (e.window.event == SDL_WINDOWEVENT_RESIZED) {
        EXPECT_EQ(e.window.data1, Px(late->width()));
        EXPECT_EQ(e.window.data2, Px(late->height()));
      }
      if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
          e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
        seen.push_back(e.window.event);
    }
    EXPECT_EQ(seen, row.events);
    const Uint32 flags = SDL_GetWindowFlags(SDL_GetWindowFromID(late->SdlWindow()));
    EXPECT_EQ((flags & SDL_WINDOW_SHOWN) != 0, late->isVisible());
    EXPECT_EQ((flags & SDL_WINDOW_HIDDEN) != 0, !late->isVisible());
  }
}

TEST_F(HostedInputTest, NothingIsLeftQueuedForADestroyedFrame) {
  PointAt(40, 30);
  ClickFrame(40, 30);
  PointAt(41, 31);  // more events, not polled
  testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
  const Uint32 id = Id();
  delete frame;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool names = (event.type == SDL_WINDOWEVENT && event.window.windowID == id) ||
                       (event.type == SDL_MOUSEMOTION && event.motion.windowID == id) ||
                       ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.windowID == id);
    EXPECT_FALSE(names) << "event " << event.type << " names the destroyed window";
  }
  EXPECT_EQ(SDL_GetMouseFocus(), nullptr);
  EXPECT_EQ(NewXErrors(), 0);
}

}  // namespace
