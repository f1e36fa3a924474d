// The frame's window, renderer and timer lifecycle on real windows.

#include <QPointer>

#include <algorithm>
#include <map>
#include <regex>
#include <thread>

#include "binding/sdl_13.h"
#include "binding/sdl_additions.h"
#include "support/frame_fixture.h"
#include "toolkit/debug_output.h"
#include "x11_probe.h"

using namespace std::chrono_literals;
using testsupport::FrameTest;
using testsupport::ProcessEventsFor;
using testsupport::Reports;
using testsupport::WaitUntil;

namespace {

// Exposes the destroying state, as a frame whose destruction has begun.
class DestroyingFrame : public TSdlFrame {
 public:
  using TSdlFrame::TSdlFrame;
  void BeginDestruction() { MarkDestroying(); }
};

TEST_F(FrameTest, ConstructionDefaults) {
  TSdlFrame frame;
  EXPECT_EQ(frame.RendererType(), TSdlFrame::rtOpenGL);
  EXPECT_EQ(frame.Framerate(), 0);
  EXPECT_FALSE(frame.Active());
  EXPECT_FALSE(frame.Available());
  EXPECT_EQ(frame.SdlWindow(), 0u);
  EXPECT_EQ(frame.Textures().Count(), 0);
  EXPECT_EQ(frame.TimerInterval(), 100u);
  EXPECT_TRUE(frame.TimerEnabled()) << "a frame made in code ticks every 100 ms from construction";
  EXPECT_TRUE(frame.testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_EQ(frame.paintEngine(), nullptr);
}

TEST_F(FrameTest, AFrameMadeInCodeTicksUntilActiveIsSetFalse) {
  TSdlFrame frame;
  int count = 0;
  frame.OnTimer = [&](tk::TObject* sender) {
    EXPECT_EQ(sender, &frame);
    ++count;
  };
  frame.SetFramerate(100);
  EXPECT_TRUE(WaitUntil([&] { return count >= 3; }));
  frame.SetActive(false);
  const int stopped = count;
  ProcessEventsFor(60ms);
  EXPECT_EQ(count, stopped);
}

TEST_F(FrameTest, SetFramerateGivesTheIntervalsRoundedHalfToEven) {
  TSdlFrame frame;
  const std::pair<int, unsigned> table[] = {{1, 1000}, {3, 333}, {6, 167}, {16, 62}, {24, 42},
                                            {30, 33},  {60, 17}, {64, 16}, {80, 12}, {100, 10}};
  for (const auto& [rate, interval] : table) {
    frame.SetFramerate(static_cast<std::uint16_t>(rate));
    EXPECT_EQ(frame.Framerate(), rate);
    EXPECT_EQ(frame.TimerInterval(), interval) << "at " << rate << " frames per second";
  }
  frame.SetFramerate(250);
  EXPECT_EQ(frame.Framerate(), 100);
  EXPECT_EQ(frame.TimerInterval(), 10u);

  frame.SetActive(true);
  frame.SetFramerate(0);
  EXPECT_EQ(frame.TimerInterval(), 10u) << "0 leaves the interval";
  EXPECT_FALSE(frame.Active());
  EXPECT_FALSE(frame.TimerEnabled());

  frame.SetFramerate(30);
  EXPECT_EQ(frame.TimerInterval(), 33u);
  EXPECT_FALSE(frame.TimerEnabled()) << "a non-zero rate does not start the timer";
  frame.SetActive(true);
  EXPECT_TRUE(frame.TimerEnabled());
}

TEST_F(FrameTest, FirstPaintCreatesTheRendererOnceAndRaisesOnAvailableOnce) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  ASSERT_TRUE(ShowAndPaint(frame));
  EXPECT_NE(frame->SdlWindow(), 0u);
  frame->repaint();
  frame->update();
  ProcessEventsFor(100ms);
  EXPECT_EQ(available, 1);
  EXPECT_NE(frame->Flags(), 0u);
  // The first present shows the cleared renderer: black where the toolkit had its background.
  xprobe::Display display;
  const QImage shown = display.Grab(frame->winId());
  EXPECT_EQ(shown.pixel(80, 60) & 0xffffffu, 0u);
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_F(FrameTest, EachRendererTypeGetsItsDriver) {
  const std::pair<TSdlFrame::TRendererType, const char*> table[] = {
      {TSdlFrame::rtSoftware, "software"},
      {TSdlFrame::rtOpenGL, "opengl"},
      // No "gdi" or "d3d" here: SDL picks the first accelerated driver.
      {TSdlFrame::rtGDI, "opengl"},
      {TSdlFrame::rtD3D, "opengl"},
  };
  int x = 0;
  std::vector<TSdlFrame*> frames;
  for (const auto& [type, driver] : table) {
    frames.push_back(AddFrame(type, 90, 90, x));
    x += 95;
  }
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return available == 4; }));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(sdl::SDL_SelectRenderer(frames[i]->SdlWindow()), 0);
    EXPECT_EQ(sdl::CurrentRendererName(), table[i].second) << "renderer type " << table[i].first;
  }
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_F(FrameTest, ATickWhileDestroyingDisablesTheTimerAndRaisesNothing) {
  auto* frame = new DestroyingFrame(form.get());
  int count = 0;
  frame->OnTimer = [&](tk::TObject*) { ++count; };
  frame->SetFramerate(100);
  frame->SetActive(true);
  ASSERT_TRUE(WaitUntil([&] { return count > 0; }));
  frame->BeginDestruction();
  const int before = count;
  ProcessEventsFor(60ms);
  EXPECT_EQ(count, before);
  EXPECT_FALSE(frame->TimerEnabled());
}

// A handler that holds the message loop delays every other frame's tick; afterwards that frame
// goes on from the next slot of its schedule. Its timer is armed for one slot, so the late tick
// comes once, and within the 50 ms after the busy handler returned at most five more slots begin:
// a catch-up of the slots missed meanwhile, delivered back to back, would give more.
TEST_F(FrameTest, AfterAnotherFramesLongHandlerTheTicksGoOnWithoutACatchUpBurst) {
  using Clock = std::chrono::steady_clock;
  TSdlFrame* busy = AddFrame(TSdlFrame::rtSoftware, 80, 60, 0);
  TSdlFrame* steady = AddFrame(TSdlFrame::rtSoftware, 80, 60, 100);
  // The busy frame holds the loop for less than two periods, for two to three, and for thirty.
  const std::map<int, std::chrono::milliseconds> holds{{5, 15ms}, {15, 25ms}, {25, 300ms}};
  std::vector<Clock::time_point> returned, steadyTicks;
  int busyTicks = 0;
  busy->OnTimer = [&](tk::TObject*) {
    if (const auto hold = holds.find(++busyTicks); hold != holds.end()) {
      std::this_thread::sleep_for(hold->second);
      returned.push_back(Clock::now());
    }
  };
  steady->OnTimer = [&](tk::TObject*) { steadyTicks.push_back(Clock::now()); };
  for (TSdlFrame* frame : {busy, steady}) {
    frame->SetFramerate(100);
    frame->SetActive(true);
  }
  ASSERT_TRUE(WaitUntil([&] { return returned.size() == holds.size() && steadyTicks.back() > returned.back() + 60ms; },
                        10s));
  auto end = returned.begin();
  for (const auto& [tick, hold] : holds) {
    const auto within = std::count_if(steadyTicks.begin(), steadyTicks.end(),
                                      [&](Clock::time_point at) { return at >= *end && at < *end + 50ms; });
    EXPECT_LE(within, 6) << "ticks in the 50 ms after a handler held the loop for " << hold.count() << " ms";
    ++end;
  }
}

TEST_F(FrameTest, AFailedRendererCreationIsReportedAsADebugLineAndRetried) {
  tk::DebugCapture debug;
  seam.FailOnce(sdl::seam::Call::CreateRenderer, "no renderer today");
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  form->show();
  // The first paint fails and says so; a later paint creates the renderer.
  // OnAvailable of a renderer a paint made comes right after that paint.
  ASSERT_TRUE(WaitUntil([&] { return frame->Available() && available > 0; }));
  EXPECT_TRUE(debug.Contains("SDL_CreateRenderer failed: no renderer today\n")) << debug.Text();
  ProcessEventsFor(50ms);
  EXPECT_EQ(available, 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(FrameTest, FailingFirstDrawColourIsAnAssertionAndLeavesTheFrameUnavailable) {
  seam.FailOnce(sdl::seam::Call::SetRenderDrawColor);
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  form->show();
  ASSERT_TRUE(WaitUntil([] { return !Reports().empty(); }));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_TRUE(std::regex_match(Reports()[0], std::regex(R"(frame_lifecycle_tests\|Assertion failure \(sdl_frame\.cpp, line \d+\))")))
      << Reports()[0];
  frame->update();
  ProcessEventsFor(100ms);
  EXPECT_FALSE(frame->Available()) << "the renderer exists, so later paints do not create it again";
  EXPECT_EQ(available, 0);
  EXPECT_EQ(sdl::SDL_SelectRenderer(frame->SdlWindow()), 0);
}

// The toolkit keeps a native child window that moves to another parent, and the frame keeps its
// SDL side on it; a frame that becomes a top-level window itself is re-created.
TEST_F(FrameTest, ChangingParentKeepsTheWindowAndTheRendererUnlessTheFrameBecomesATopLevelWindow) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  ASSERT_TRUE(ShowAndPaint(frame));
  const sdl::TSdlWindowId first = frame->SdlWindow();
  const WId native = frame->winId();
  frame->SetFramerate(50);
  frame->SetActive(true);

  QWidget other;
  other.resize(300, 200);
  other.show();
  frame->setParent(&other);
  EXPECT_EQ(frame->SdlWindow(), first);
  EXPECT_EQ(frame->winId(), native);
  EXPECT_EQ(frame->Framerate(), 50) << "the timer goes on";
  EXPECT_TRUE(frame->Active());
  frame->show();
  ticks = 0;
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }));
  ProcessEventsFor(50ms);
  EXPECT_EQ(available, 1);
  EXPECT_EQ(sdl::SDL_SelectRenderer(first), 0);

  frame->setParent(nullptr);  // a top-level window of its own
  EXPECT_EQ(frame->SdlWindow(), 0u);
  EXPECT_EQ(frame->Framerate(), 0) << "the teardown stops the timer";
  frame->show();
  ASSERT_TRUE(WaitUntil([&] { return available == 2; }));
  EXPECT_NE(frame->SdlWindow(), 0u);
  EXPECT_NE(frame->SdlWindow(), first);

  frame->setParent(form.get());  // back, so the form owns it again
  frame->show();
  ASSERT_TRUE(WaitUntil([&] { return frame->isVisible() && sdl::SDL_SelectRenderer(frame->SdlWindow()) == 0; }));
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_F(FrameTest, DestroyingAShownFrameCausesNoXError) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtOpenGL);
  ASSERT_TRUE(ShowAndPaint(frame));
  frame->SetFramerate(100);
  frame->SetActive(true);
  ProcessEventsFor(50ms);
  delete frame;
  ProcessEventsFor(50ms);
  form.reset();
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_F(FrameTest, MouseClicksOnTheFrameReachTheControlAndNoDragAndDropIsRegistered) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  int downs = 0, clicks = 0;
  frame->OnMouseDown = [&](tk::TObject*, tk::TMouseButton button, tk::TShiftState, int x, int y) {
    EXPECT_EQ(button, tk::TMouseButton::mbLeft);
    EXPECT_NEAR(x, 40, 1);
    EXPECT_NEAR(y, 30, 1);
    ++downs;
  };
  frame->OnClick = [&](tk::TObject*) { ++clicks; };
  ASSERT_TRUE(ShowAndPaint(frame));
  xprobe::Display display;
  const xprobe::Geometry at = display.GeometryOf(frame->winId());
  display.Click(at.x + 40, at.y + 30);
  EXPECT_TRUE(WaitUntil([&] { return clicks == 1; }));
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(display.HasProperty(frame->winId(), "XdndAware"));
}

}  // namespace

namespace {

TEST_F(FrameTest, PointerMotionDoesNotPileUpOnSdlsConnection) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  ASSERT_TRUE(ShowAndPaint(frame));
  xprobe::Display display;
  const int before = testsupport::SdlQueuedEvents();
  for (int i = 0; i < 2000; ++i) display.MovePointer((i * 7) % 600, (i * 13) % 500);
  display.Sync();
  frame->Flip();
  // Input is the toolkit's: SDL's connection, which nobody reads, gets none of it.
  EXPECT_LT(testsupport::SdlQueuedEvents() - before, 20);
}

TEST_F(FrameTest, ARendererTypeChangedBeforeTheFirstRendererTakesEffect) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  frame->hide();  // no paint: the renderer comes from the first drawing call
  form->show();
  frame->Handle();
  ASSERT_NE(frame->SdlWindow(), 0u);
  frame->SetRendererType(TSdlFrame::rtOpenGL);
  frame->FillColor({0, 0, 255, 0}, 255);
  ASSERT_TRUE(frame->Available());
  ASSERT_EQ(sdl::SDL_SelectRenderer(frame->SdlWindow()), 0);
  EXPECT_EQ(sdl::CurrentRendererName(), "opengl");
  EXPECT_EQ(ReadBack(frame)(5, 5), 0x0000ffu);
  xprobe::Display display;
  EXPECT_FALSE(display.Mapped(frame->winId())) << "a hidden frame stays hidden: showing it is the toolkit's business";
  frame->show();
  ASSERT_TRUE(WaitUntil([&] { return display.Mapped(frame->winId()); }));
  frame->repaint();
  EXPECT_TRUE(WaitUntil([&] { return (display.Grab(frame->winId()).pixel(5, 5) & 0xffffffu) == 0x0000ffu; }));
  EXPECT_EQ(NewXErrors(), 0);
}

}  // namespace

// The owner of a frame may delete it, its parent or its whole form from any of the frame's own
// events, as Qt lets a widget be deleted later from its own signals: the program goes on, and a
// frame made afterwards works. (The sanitizer build sees any touch of what was deleted.)
TEST(FrameLifetimeTest, DeletingTheFrameItsParentOrItsFormFromTheFramesOwnEventsIsSafe) {
  enum class Victim { Frame, Parent, Form };
  enum class Event { Timer, Available, Resize, MouseDown, MouseMove, MouseUp, Click, DoubleClick };
  struct Row {
    const char* name;
    Event event;
  };
  const Row events[] = {{"OnTimer", Event::Timer},         {"OnAvailable", Event::Available},
                        {"OnResize", Event::Resize},       {"OnMouseDown", Event::MouseDown},
                        {"OnMouseMove", Event::MouseMove}, {"OnMouseUp", Event::MouseUp},
                        {"OnClick", Event::Click},         {"OnDblClick", Event::DoubleClick}};
  const std::pair<const char*, Victim> victims[] = {{"the frame", Victim::Frame}, {"its parent", Victim::Parent}, {"its form", Victim::Form}};
  xprobe::Display display;
  for (const Row& row : events) {
    for (const auto& [victimName, victim] : victims) {
      SCOPED_TRACE(std::string(row.name) + " deletes " + victimName);
      QPointer<QWidget> form = new QWidget;
      form->resize(300, 220);
      QPointer<QWidget> parent = new QWidget(form);
      parent->setGeometry(0, 0, 260, 200);
      QPointer<TSdlFrame> frame = new TSdlFrame(parent);
      frame->SetRendererType(TSdlFrame::rtSoftware);
      frame->setGeometry(10, 10, 160, 120);
      QWidget* const target = victim == Victim::Frame ? static_cast<QWidget*>(frame.data()) : victim == Victim::Parent ? parent.data() : form.data();
      const QPointer<QWidget> gone(target);
      const auto del = [target] { delete target; };
      const auto notify = [del](tk::TObject*) { del(); };
      const auto mouse = [del](tk::TObject*, tk::TMouseButton, tk::TShiftState, int, int) { del(); };
      switch (row.event) {
        case Event::Timer:
          frame->OnTimer = notify;
          frame->SetFramerate(100);
          frame->SetActive(true);
          break;
        case Event::Available: frame->OnAvailable = notify; break;
        default: break;
      }
      form->show();
      if (row.event != Event::Timer && row.event != Event::Available) {
        ASSERT_TRUE(WaitUntil([&] { return frame && frame->Available(); }));
        display.Focus(form->winId());
        ASSERT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
        const xprobe::Geometry at = display.GeometryOf(frame->winId());
        if (row.event != Event::Resize) {
          display.MovePointer(at.x + at.width + 300, at.y + 30);
          display.MovePointer(at.x + 30, at.y + 30);
          display.Sync();
        }
        switch (row.event) {
          case Event::Resize:
            frame->OnResize = notify;
            frame->resize(100, 80);
            break;
          case Event::MouseDown: frame->OnMouseDown = mouse; display.Button(1, true); break;
          case Event::MouseMove:
            frame->OnMouseMove = [del](tk::TObject*, tk::TShiftState, int, int) { del(); };
            display.Button(1, true);
            display.MovePointer(at.x + 50, at.y + 50);
            display.Sync();
            break;
          case Event::MouseUp: frame->OnMouseUp = mouse; display.Button(1, true); display.Button(1, false); break;
          case Event::Click: frame->OnClick = notify; display.Button(1, true); display.Button(1, false); break;
          case Event::DoubleClick:
            frame->OnDblClick = notify;
            for (int i = 0; i < 2; ++i) {
              display.Button(1, true);
              display.Button(1, false);
            }
            break;
          default: break;
        }
      }
      EXPECT_TRUE(WaitUntil([&] { return gone.isNull(); })) << "the handler never ran";
      display.Button(1, false);
      ProcessEventsFor(100ms);  // the ticks, paints and input that follow go on without it
      EXPECT_TRUE(frame.isNull());
      delete form.data();
    }
  }
  // The program goes on: a frame made now draws.
  QWidget form;
  form.resize(200, 150);
  auto* frame = new TSdlFrame(&form);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  frame->setGeometry(0, 0, 160, 120);
  form.show();
  ASSERT_TRUE(WaitUntil([&] { return frame->Available(); }));
  frame->FillColor({0, 200, 0, 255}, 255);
  frame->Flip();
  display.Sync();
  EXPECT_TRUE(WaitUntil([&] { return (display.PixelAt(frame->winId(), 80, 60) & 0xffffffu) == 0x00c800u; }));
}
