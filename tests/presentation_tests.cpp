// What Flip puts on the screen: after any mix of drawing on parts of the frame and on the whole
// of it, the frame's window on the X server shows exactly the renderer's target, while the
// software renderer sends only the areas drawn on since the last present.
#include <QProcess>
#include <QThread>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "binding/sdl_13.h"
#include "binding/sdl_additions.h"
#include "support/frame_fixture.h"
#include "support/surfaces.h"
#include "x11_probe.h"

using namespace std::chrono_literals;
using testsupport::FrameTest;
using testsupport::Stripes;
using testsupport::WaitUntil;

namespace {

constexpr std::uint32_t Red = 0xff0000, Blue = 0x0000ff, Green = 0x00ff00, Yellow = 0xffff00;

std::string Hex(std::uint32_t colour) { return QString::number(colour & 0xffffffu, 16).toStdString(); }

// One drawing step between two Flips: what it draws and, in the frame's units, the areas it draws
// on and leaves for Flip to send (none: the whole frame).
struct Step {
  const char* name;
  std::function<void(TSdlFrame*, sdl::TSdlTexture)> draw;
  std::optional<std::vector<TRect>> areas;  // (x, y, width, height)
};
const std::nullopt_t Whole = std::nullopt;
using Areas = std::vector<TRect>;

// Odd positions and sizes: at pixel ratio 1.5 their edges fall between pixels.
const std::vector<Step>& Steps() {
  static const std::vector<Step> steps{
      {"fill", [](TSdlFrame* f, auto) { f->FillColor({255, 255, 255, 0}, 255); }, Whole},
      {"box", [](TSdlFrame* f, auto) { f->DrawBox({11, 9, 31, 21}, {255, 0, 0, 0}, 255); }, Areas{{11, 9, 31, 21}}},
      {"outline", [](TSdlFrame* f, auto) { f->DrawRect({51, 15, 91, 45}, {0, 0, 255, 0}, 255); }, Areas{{51, 15, 41, 31}}},
      {"picture_in_a_box",
       [](TSdlFrame* f, sdl::TSdlTexture t) {
         const TRect dst{101, 53, 41, 33};
         f->DrawTexture(t, nullptr, &dst);
       },
       Areas{{101, 53, 41, 33}}},
      {"two_far_corners",
       [](TSdlFrame* f, auto) {
         f->DrawBox({3, 3, 5, 5}, {0, 255, 0, 0}, 255);
         f->DrawBox({150, 110, 7, 7}, {0, 255, 0, 0}, 255);
       },
       Areas{{3, 3, 5, 5}, {150, 110, 7, 7}}},
      {"box_moved_a_little",
       [](TSdlFrame* f, auto) {
         f->DrawBox({11, 9, 31, 21}, {255, 255, 255, 0}, 255);
         f->DrawBox({19, 13, 31, 21}, {255, 0, 0, 0}, 255);
       },
       Areas{{11, 9, 39, 25}}},
      {"picture_over_everything", [](TSdlFrame* f, sdl::TSdlTexture t) { f->DrawTexture(t); }, Whole},
      {"box_on_the_picture", [](TSdlFrame* f, auto) { f->DrawBox({61, 41, 13, 9}, {255, 255, 0, 0}, 255); },
       Areas{{61, 41, 13, 9}}},
      {"nothing", [](TSdlFrame*, auto) {}, Areas{}},
      // Clear presents the whole frame itself: the Flip after it has nothing left to send.
      {"clear", [](TSdlFrame* f, auto) { f->Clear(); }, Areas{}},
      {"last_box", [](TSdlFrame* f, auto) { f->DrawBox({1, 1, 159, 3}, {0, 0, 255, 0}, 255); }, Areas{{1, 1, 159, 3}}},
  };
  return steps;
}

const Step& Named(std::string_view name) {
  return *std::find_if(Steps().begin(), Steps().end(), [&](const Step& step) { return step.name == name; });
}

class PresentationTest : public FrameTest, public ::testing::WithParamInterface<TSdlFrame::TRendererType> {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(GetParam(), 160, 120);
    ASSERT_TRUE(ShowAndPaint(frame));
    picture = Stripes(4, 1, {Red, Blue, Green, Yellow});
    frame->AddTexture(picture.get(), texture);
  }

  // Waits until the frame's window shows what the target held before the last Flip, pixel for
  // pixel; describes the first difference when it never does.
  ::testing::AssertionResult ShowsTarget(const Pixels& target) {
    QImage shown;
    const auto same = [&] {
      shown = display.Grab(frame->winId());
      if (shown.width() != target.pixels.w || shown.height() != target.pixels.h) return false;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          if ((shown.pixel(x, y) & 0xffffffu) != target.Pixel(x, y)) return false;
      return true;
    };
    if (WaitUntil(same)) return ::testing::AssertionSuccess();
    if (shown.size() != QSize(target.pixels.w, target.pixels.h))
      return ::testing::AssertionFailure() << "the window is " << shown.width() << " x " << shown.height();
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if ((shown.pixel(x, y) & 0xffffffu) != target.Pixel(x, y))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " shows " << Hex(shown.pixel(x, y))
                                               << ", the target holds " << Hex(target.Pixel(x, y));
    return ::testing::AssertionFailure();
  }

  // Draws the step, flips and checks the screen against the target.
  void DrawFlipAndCompare(const Step& step) {
    SCOPED_TRACE(step.name);
    step.draw(frame, texture);
    const Pixels target = ReadBack(frame);
    frame->Flip();
    EXPECT_TRUE(ShowsTarget(target));
  }

  xprobe::Display display;
  TSdlFrame* frame = nullptr;
  testsupport::Surface picture;
  sdl::TSdlTexture texture;
};

// The pixels drawing on `area` (in units) may change, rounded outward.
SDL_Rect Outward(const TRect& area, double ratio) {
  const int left = static_cast<int>(std::floor(area.Left * ratio)), top = static_cast<int>(std::floor(area.Top * ratio));
  const int right = static_cast<int>(std::ceil((area.Left + area.Right) * ratio));
  const int bottom = static_cast<int>(std::ceil((area.Top + area.Bottom) * ratio));
  return {left, top, right - left, bottom - top};
}

bool Inside(const TRect& inner, const SDL_Rect& outer) {
  return inner.Left >= outer.x && inner.Top >= outer.y && inner.Left + inner.Right <= outer.x + outer.w &&
         inner.Top + inner.Bottom <= outer.y + outer.h;
}

TEST_P(PresentationTest, TheScreenShowsTheTargetAfterMixedPartialAndWholeFrameDrawing) {
  for (const Step& step : Steps()) DrawFlipAndCompare(step);
}

// Sending only parts is the software renderer's alone: OpenGL presents whole frames.
using SoftwarePresentationTest = PresentationTest;

TEST_P(SoftwarePresentationTest, TheSoftwareRendererSendsOnlyTheAreasDrawnOn) {
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.name);
    step.draw(frame, texture);
    frame->Flip();
    ASSERT_EQ(sdl::SDL_SelectRenderer(frame->SdlWindow()), 0);
    const sdl::TSdlSize whole = sdl::RenderOutputSize();
    const std::vector<TRect> sent = sdl::LastPresentedAreas();
    if (!step.areas) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(std::tuple(sent[0].Left, sent[0].Top, sent[0].Right, sent[0].Bottom), std::tuple(0, 0, whole.w, whole.h));
      continue;
    }
    const double ratio = static_cast<double>(whole.w) / frame->width();
    long long drawn = 0, sentPixels = 0;
    for (const TRect& area : *step.areas) drawn += static_cast<long long>(Outward(area, ratio).w) * Outward(area, ratio).h;
    for (const TRect& area : sent) {
      sentPixels += static_cast<long long>(area.Right) * area.Bottom;
      EXPECT_TRUE(std::any_of(step.areas->begin(), step.areas->end(),
                              [&](const TRect& drawnArea) { return Inside(area, Outward(drawnArea, ratio)); }))
          << "sent " << area.Left << "," << area.Top << " " << area.Right << " x " << area.Bottom
          << " lies outside what was drawn";
    }
    EXPECT_LE(sentPixels, drawn) << "no pixel is sent twice";
  }
}

// Without a compositor the X server keeps nothing of a covered window: what the cover hid comes
// back only through the paint that follows, while partial presents go on meanwhile.
TEST_P(PresentationTest, AfterAnotherWindowCoveredPartOfTheFrameTheWholeTargetShowsAgain) {
  Named("fill").draw(frame, texture);
  Named("picture_in_a_box").draw(frame, texture);
  frame->Flip();
  const xprobe::Geometry at = display.GeometryOf(frame->winId());
  const unsigned long cover = display.Cover({at.x + at.width / 4, at.y + at.height / 4, at.width, at.height / 2});
  Named("box_on_the_picture").draw(frame, texture);
  const Pixels target = ReadBack(frame);
  frame->Flip();
  display.Uncover(cover);
  EXPECT_TRUE(ShowsTarget(target));
  EXPECT_EQ(NewXErrors(), 0);
}

// A compositing manager keeps the window's contents off screen: what reaches the screen is what
// the frame sends, partial presents included.
TEST_P(PresentationTest, UnderACompositorTheScreenShowsTheTarget) {
  ASSERT_FALSE(display.CompositorRunning());
  QProcess compositor;
  compositor.start(QStringLiteral("xcompmgr"), {});
  ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr is installed";
  ASSERT_TRUE(WaitUntil([&] { return display.CompositorRunning(); }));
  for (const Step& step : Steps()) DrawFlipAndCompare(step);
  compositor.terminate();
  compositor.waitForFinished();
}

// Hosted code may set a viewport on the frame's renderer (SDL_RenderSetViewport): the frame's own
// drawing then lands offset by it, and Flip sends it where it landed.
TEST_P(PresentationTest, DrawingInsideAViewportHostedCodeSetShowsWhereTheViewportPutsIt) {
  Named("fill").draw(frame, texture);
  frame->Flip();
  SDL_Renderer* const renderer = ::SDL_GetRenderer(::SDL_GetWindowFromID(frame->SdlWindow()));
  ASSERT_NE(renderer, nullptr);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"box", [&] { frame->DrawBox({5, 5, 21, 11}, {255, 0, 0, 0}, 255); }},
      {"picture", [&] {
         const TRect dst{9, 23, 31, 15};
         frame->DrawTexture(texture, nullptr, &dst);
       }},
  };
  for (const auto& [name, draw] : cases) {
    SCOPED_TRACE(name);
    const SDL_Rect viewport{37, 29, 90, 70};  // pixels
    ASSERT_EQ(::SDL_RenderSetViewport(renderer, &viewport), 0);
    draw();
    ASSERT_EQ(::SDL_RenderSetViewport(renderer, nullptr), 0);
    const Pixels target = ReadBack(frame);
    frame->Flip();
    EXPECT_TRUE(ShowsTarget(target));
    Named("fill").draw(frame, texture);
    frame->Flip();
  }
}

// Hosted code that draws with SDL directly shows what it drew by presenting it itself
// (SDL_RenderPresent); the frame's Flip sends what the frame drew (README, "Hosting SDL code").
TEST_P(PresentationTest, HostedCodeThatDrawsWithSdlDirectlyShowsItByPresentingItself) {
  Named("fill").draw(frame, texture);
  frame->Flip();
  SDL_Renderer* const renderer = ::SDL_GetRenderer(::SDL_GetWindowFromID(frame->SdlWindow()));
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(::SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255), 0);
  const SDL_Rect box{20, 15, 50, 40};
  ASSERT_EQ(::SDL_RenderFillRect(renderer, &box), 0);
  const Pixels target = ReadBack(frame);
  ::SDL_RenderPresent(renderer);
  EXPECT_TRUE(ShowsTarget(target));
  // The frame's own drawing and its Flip go on as before, over what hosted code drew.
  DrawFlipAndCompare(Named("box"));
}

INSTANTIATE_TEST_SUITE_P(Renderers, PresentationTest, ::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL),
                         [](const auto& info) { return info.param == TSdlFrame::rtSoftware ? "software" : "opengl"; });
INSTANTIATE_TEST_SUITE_P(Renderers, SoftwarePresentationTest, ::testing::Values(TSdlFrame::rtSoftware),
                         [](const auto&) { return "software"; });

}  // namespace
