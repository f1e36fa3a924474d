// The frame's renderer follows the frame's size, on every renderer type: after a resize the
// whole new area is drawn on and shown, read back from the renderer and from the X server.
#include <QVBoxLayout>

#include <set>

#include "binding/sdl_13.h"
#include "support/frame_fixture.h"
#include "support/surfaces.h"
#include "x11_probe.h"

using namespace std::chrono_literals;
using testsupport::FrameTest;
using testsupport::ProcessEventsFor;
using testsupport::Stripes;
using testsupport::WaitUntil;

namespace {

constexpr std::uint32_t Red = 0xff0000, Blue = 0x0000ff;

// One way of reaching a new size; the test body runs once for each pairing of a case with a
// renderer type.
struct Case {
  const char* name;
  // Brings the frame (160 x 120 on a hidden form) to its final size; false when a wait failed.
  std::function<bool(FrameTest& test, TSdlFrame* frame)> resize;
  // Compared with the frame's size as soon as `resize` returns, so a case whose size comes from
  // the form or a layout has to wait for it itself.
  QSize final;
};

// Waits because the renderer is made by the first paint, which needs the event loop. A case that
// resizes after this call therefore resizes a live renderer.
bool ShowAndWait(TSdlFrame* frame) {
  frame->window()->show();
  return WaitUntil([frame] { return frame->Available(); });
}

const Case Cases[] = {
    {"grow", [](FrameTest&, TSdlFrame* f) { return ShowAndWait(f) && (f->resize(300, 220), true); }, {300, 220}},
    {"shrink", [](FrameTest&, TSdlFrame* f) { return ShowAndWait(f) && (f->resize(80, 60), true); }, {80, 60}},
    {"zero_and_back",
     [](FrameTest&, TSdlFrame* f) {
       if (!ShowAndWait(f)) return false;
       // Events run after each empty size, so the frame lives through a zero width and then a zero
       // height instead of going straight to 230 x 170.
       f->resize(0, 120);
       ProcessEventsFor(20ms);
       f->resize(160, 0);
       ProcessEventsFor(20ms);
       f->resize(230, 170);
       return true;
     },
     {230, 170}},
    {"aligned_to_its_resized_form",
     [](FrameTest&, TSdlFrame* f) {
       // From here the form sets the frame's size: resizing the form to 360 x 250 has to bring the
       // frame to the same numbers.
       f->SetAlign(TSdlFrame::alClient);
       if (!ShowAndWait(f)) return false;
       f->window()->resize(360, 250);
       return WaitUntil([f] { return f->size() == QSize(360, 250); });
     },
     {360, 250}},
    {"in_a_layout",
     [](FrameTest&, TSdlFrame* f) {
       auto* layout = new QVBoxLayout(f->parentWidget());
       // Without margins the frame fills the form exactly; any margin would keep it below 330 x
       // 260 and the wait would fail.
       layout->setContentsMargins(0, 0, 0, 0);
       layout->addWidget(f);
       if (!ShowAndWait(f)) return false;
       f->window()->resize(330, 260);
       return WaitUntil([f] { return f->size() == QSize(330, 260); });
     },
     {330, 260}},
    {"before_the_renderer", [](FrameTest&, TSdlFrame* f) { return (f->resize(250, 180), ShowAndWait(f)); }, {250, 180}},
    {"dragged_under_a_running_timer",
     [](FrameTest&, TSdlFrame* f) {
       // Replaces the fixture's tick counter, so that ticks draw and present between the resizes.
       f->OnTimer = [f](tk::TObject*) {
         f->FillColor({0, 128, 0, 0}, 255);
         f->Flip();
       };
       f->SetFramerate(100);
       f->SetActive(true);
       if (!ShowAndWait(f)) return false;
       for (int step = 0; step < 100; ++step) {  // as a user drags a window edge
         // Sizes jump back as well as grow: step 28 gives 356 x 260, step 29 gives 163 x 265, step
         // 30 gives 170 x 120.
         f->resize(160 + (step * 7) % 200, 120 + (step * 5) % 150);
         ProcessEventsFor(2ms);
       }
       f->resize(270, 200);
       ProcessEventsFor(20ms);
       // Stopped before the checks, or a later tick could paint green over the colours they
       // expect.
       f->SetActive(false);
       return true;
     },
     {270, 200}},
};

void PrintTo(const Case& scenario, std::ostream* out) { *out << scenario.name; }

class ResizeTest : public FrameTest, public ::testing::WithParamInterface<std::tuple<TSdlFrame::TRendererType, Case>> {};

TEST_P(ResizeTest, TheWholeNewAreaIsDrawnOnAndShown) {
  const auto& [type, scenario] = GetParam();
  TSdlFrame* frame = AddFrame(type, 160, 120);
  ASSERT_TRUE(scenario.resize(*this, frame));
  ASSERT_EQ(frame->size(), scenario.final);
  const int w = frame->width(), h = frame->height();

  frame->FillColor({255, 0, 0, 0}, 255);
  // Read before Flip, while the target still holds the fill.
  const auto pixels = ReadBack(frame);
  std::set<std::uint32_t> corners;
  // Equal colours collapse in the set, so one corner left undrawn adds a second element. At 300 x
  // 220 the far corner is (299, 219).
  for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) corners.insert(pixels(x, y));
  EXPECT_EQ(corners, std::set<std::uint32_t>{Red}) << "the fill covers the new area, corner to corner";
  xprobe::Display display;
  const xprobe::Geometry window = display.GeometryOf(frame->winId());
  EXPECT_EQ(pixels.pixels.w, window.width) << "the target is as large as the window";
  EXPECT_EQ(pixels.pixels.h, window.height);

  frame->Flip();
  QImage shown;
  // Each call grabs the window anew into `shown`, so the checks after a wait look at the last
  // grab.
  const auto farCornerShown = [&](std::uint32_t colour) {
    shown = display.Grab(frame->winId());
    return Shown(shown, frame, w - 1, h - 1) == colour && Shown(shown, frame, w / 2, h / 2) == colour;
  };
  EXPECT_TRUE(WaitUntil([&] { return farCornerShown(Red); })) << "the screen shows the fill up to the far corner";

  // A picture drawn with no destination covers the whole new frame.
  const auto picture = Stripes(2, 1, {Red, Blue});
  sdl::TSdlTexture texture;
  frame->AddTexture(picture.get(), texture);
  frame->DrawTexture(texture);
  frame->Flip();
  // The left operand must run first, as it refreshes `shown` for the right one. The second colour
  // starts at the middle, and a unit further right is accepted too, where scaling blurs the seam.
  EXPECT_TRUE(WaitUntil([&] { return farCornerShown(Blue) || Shown(shown, frame, w / 2 + 1, h / 2) == Blue; }));
  EXPECT_EQ(Shown(shown, frame, 0, 0), Red);
  // Two units off the seam on either side: at width 300, x is 148 for red and 152 for blue.
  EXPECT_EQ(Shown(shown, frame, w / 2 - 2, h - 1), Red);
  EXPECT_EQ(Shown(shown, frame, w / 2 + 2, 0), Blue);
  EXPECT_EQ(Shown(shown, frame, w - 1, h - 1), Blue);
  EXPECT_EQ(NewXErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ResizeTest,
                         ::testing::Combine(::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL),
                                            ::testing::ValuesIn(Cases)),
                         [](const auto& info) {
                           // Gives names such as software_grow; googletest needs them unique and
                           // free of spaces and dashes.
                           return std::string(std::get<0>(info.param) == TSdlFrame::rtSoftware ? "software_" : "opengl_") +
                                  std::get<1>(info.param).name;
                         });

class OnResizeTest : public FrameTest, public ::testing::WithParamInterface<TSdlFrame::TRendererType> {};

// OnResize comes once the toolkit is done with the resize (its handler may delete the frame).
TEST_P(OnResizeTest, AHandlerMayDrawOnTheNewArea) {
  TSdlFrame* frame = AddFrame(GetParam(), 160, 120);
  ASSERT_TRUE(ShowAndWait(frame));
  int raised = 0;
  frame->OnResize = [&](tk::TObject* sender) {
    EXPECT_EQ(sender, frame);
    ++raised;
    frame->FillColor({0, 0, 255, 0}, 255);
    frame->Flip();
  };
  // No events run between these three calls, so a single OnResize has to cover them.
  frame->resize(260, 190);
  frame->resize(261, 191);
  frame->resize(260, 190);
  ASSERT_TRUE(WaitUntil([&] { return raised > 0; }));
  // Gives a second OnResize time to arrive; the wait above ends at the first and could not show a
  // surplus.
  testsupport::ProcessEventsFor(std::chrono::milliseconds(50));
  EXPECT_EQ(raised, 1) << "once for the sizes of one turn";
  xprobe::Display display;
  // (259, 189) is the last unit of 260 x 190 and lies outside the old 160 x 120.
  EXPECT_TRUE(WaitUntil([&] { return Shown(display.Grab(frame->winId()), frame, 259, 189) == Blue; }));
}

INSTANTIATE_TEST_SUITE_P(Renderers, OnResizeTest, ::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL),
                         [](const auto& info) { return info.param == TSdlFrame::rtSoftware ? "software" : "opengl"; });

}  // namespace
