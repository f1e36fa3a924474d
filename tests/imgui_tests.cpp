// Dear ImGui, unmodified, on a frame of examples/imgui, run as a program of its own and driven
// through the X server as a user drives it, once with ImGui drawing through the frame's SDL
// renderer and once through its OpenGL 3 backend on the program's own OpenGL context. The program
// reports where ImGui put each widget and its state; every step waits until the reported state (or
// the screen) shows what the step did.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "x11_probe.h"

namespace {

enum class Backend { SdlRenderer, OpenGL3 };

QStringList ArgumentsFor(Backend backend, QStringList more = {}) {
  more.prepend(QStringLiteral("--report"));
  if (backend == Backend::OpenGL3) more.append(QStringLiteral("--opengl3"));
  return more;
}

std::string BackendName(Backend backend) { return backend == Backend::OpenGL3 ? "OpenGL3" : "SdlRenderer"; }
std::string NameOf(const ::testing::TestParamInfo<Backend>& info) { return BackendName(info.param); }
void PrintTo(Backend backend, std::ostream* out) { *out << BackendName(backend); }

// Colours the example's ImGui draws (its dark style), as 0xRRGGBB.
constexpr std::uint32_t Background = 0x1e2837;  // the frame around ImGui's window: the program's clear colour
constexpr std::uint32_t PanelBody = 0x101011;   // the style's window background (0.06 grey, 94 %) over it
constexpr std::uint32_t ButtonFace = 0x24466e;  // the style's button colour (40 % of 0x4296fa) over the panel

// Within `tolerance` in each channel: the SDL renderer and OpenGL round blends differently.
bool Near(std::uint32_t pixel, std::uint32_t expected, int tolerance = 3) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((pixel >> shift) & 0xff), b = static_cast<int>((expected >> shift) & 0xff);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

struct State {
  int clicks = -1, slider = -1, scroll = -1;
  std::string active, text;
};

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One run of the example program on the test's X server, and what it reported.
class ExampleProgram {
 public:
  // Starts the program (at the pixel ratio `ratio` when given, else the environment's) and reads
  // its report until it has told its frame, its widgets and its first state.
  ::testing::AssertionResult Start(const QStringList& arguments, const std::optional<QString>& ratio = std::nullopt) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (ratio) environment.insert(QStringLiteral("QT_SCALE_FACTOR"), *ratio);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(IMGUI_EXAMPLE_PATH), arguments);
    if (!process.waitForStarted()) return ::testing::AssertionFailure() << "the example did not start";
    const auto found = display.WaitForWindow("ImGui on a frame", 20);
    if (!found) return ::testing::AssertionFailure() << "the example showed no form";
    form = *found;
    if (!ReadUntil([&] { return frameWindow != 0 && rects.size() == 5 && !host.empty() && popOut && state.clicks == 0; }))
      return ::testing::AssertionFailure() << "the program did not report its frame, widgets and state; it wrote "
                                           << process.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
  }

  // Closes the form as a window manager does; the program ends normally and says nothing on stderr.
  void Stop() {
    for (unsigned button = 1; button <= 3; ++button) display.Button(button, false);
    if (process.state() == QProcess::NotRunning) return;
    display.Close(form);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
  }

  // Reads the program's report until `done` holds, for up to 20 seconds.
  bool ReadUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || process.state() == QProcess::NotRunning) return false;
      process.waitForReadyRead(50);
      while (process.canReadLine()) Parse(process.readLine().trimmed().toStdString());
    }
    return true;
  }

  bool WaitForState(const std::function<bool(const State&)>& wanted) { return ReadUntil([&] { return wanted(state); }); }

  // A point of a widget on the screen: its fraction fx, fy across and down, plus dx pixels.
  std::pair<int, int> At(const std::string& widget, double fx = 0.5, double fy = 0.5, int dx = 0) {
    const xprobe::Geometry frame = display.GeometryOf(frameWindow);
    const Rect r = rects.at(widget);
    return {frame.x + r.x0 + static_cast<int>((r.x1 - r.x0) * fx) + dx, frame.y + r.y0 + static_cast<int>((r.y1 - r.y0) * fy)};
  }
  void PointAt(std::pair<int, int> at) {
    display.MovePointer(at.first, at.second);
    display.Sync();
  }
  void Click(const std::string& widget) {
    const auto [x, y] = At(widget);
    display.Click(x, y);
  }
  // Takes the pointer off the frame, to the form's bottom right corner beside it, so that nothing
  // ImGui draws is hovered.
  void PointBesideTheFrame() {
    const xprobe::Geometry g = display.GeometryOf(form);
    PointAt({g.x + g.width - 3, g.y + g.height - 3});
  }
  // What the frame's window shows at (x, y), in its pixels, read from the X server.
  std::uint32_t FramePixel(int x, int y) { return display.PixelAt(frameWindow, x, y); }
  // Whether the screen shows the button ImGui reported, as ImGui's button colour inside each corner
  // of its place and the panel's own colour just right of it.
  bool ButtonShowsWhereReported() {
    const Rect b = rects.at("button");
    return Near(FramePixel(b.x0 + 2, b.y0 + 2), ButtonFace) && Near(FramePixel(b.x1 - 3, b.y0 + 2), ButtonFace) &&
           Near(FramePixel(b.x0 + 2, b.y1 - 3), ButtonFace) && Near(FramePixel(b.x1 - 3, b.y1 - 3), ButtonFace) &&
           Near(FramePixel(b.x1 + 2, (b.y0 + b.y1) / 2), PanelBody);
  }

  // Clicks the form's Qt button that pops the frame out to a window of its own and back.
  void ClickPopOut() {
    const xprobe::Geometry g = display.GeometryOf(form);
    display.Click(g.x + popOut->first, g.y + popOut->second);
  }

  QProcess process;
  xprobe::Display display;
  unsigned long form = 0, frameWindow = 0;
  std::map<std::string, Rect> rects;
  State state;
  std::optional<std::pair<int, int>> popOut;  // the Pop out button in the form's window
  unsigned long hostWindow = 0;  // the frame's top-level window
  std::string host;  // what ImGui draws with: SDL window, renderer, OpenGL context

 private:
  void Parse(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "window") {
      in >> frameWindow;
    } else if (kind == "popout") {
      std::pair<int, int> at;
      in >> at.first >> at.second;
      popOut = at;
    } else if (kind == "host") {
      in >> hostWindow;
      std::getline(in, host);
    } else if (kind == "rect") {
      std::string name;
      Rect r;
      in >> name >> r.x0 >> r.y0 >> r.x1 >> r.y1;
      rects[name] = r;
    } else if (kind == "state") {
      State s;
      char active[32] = "", text[128] = "";
      if (std::sscanf(line.c_str(), "state clicks=%d slider=%d scroll=%d active=%31s text=%127[^\n]", &s.clicks,
                      &s.slider, &s.scroll, active, text) >= 4) {
        s.active = active;
        s.text = text;
        state = s;
      }
    }
  }
};

// The example as it starts, at the pixel ratio of the test's environment, ImGui at its own sizes.
class ImGuiExample : public ::testing::TestWithParam<Backend>, protected ExampleProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(ArgumentsFor(GetParam())));
    display.Focus(form);
  }
  void TearDown() override { Stop(); }
};

INSTANTIATE_TEST_SUITE_P(Backends, ImGuiExample, ::testing::Values(Backend::SdlRenderer, Backend::OpenGL3), NameOf);

TEST_P(ImGuiExample, AClickCountsOnceAndADragMovesTheSlider) {
  Click("button");
  ASSERT_TRUE(WaitForState([](const State& s) { return s.clicks >= 1; })) << "the click did not reach ImGui's button";
  // The slider is pressed at a fifth of its width (its item includes the label to its right), then
  // dragged past either end while held: it follows, as far as its ends.
  PointAt(At("slider", 0.2));
  display.Button(1, true);
  ASSERT_TRUE(WaitForState([](const State& s) { return s.active == "slider"; })) << "the press did not reach the slider";
  EXPECT_LT(state.slider, 50);
  PointAt(At("slider", 1.0, 0.5, 20));
  EXPECT_TRUE(WaitForState([](const State& s) { return s.slider == 100; })) << "slider at " << state.slider;
  PointAt(At("slider", 0.0, 0.5, -5));
  EXPECT_TRUE(WaitForState([](const State& s) { return s.slider == 0; })) << "slider at " << state.slider;
  display.Button(1, false);
  EXPECT_EQ(state.clicks, 1) << "one click counted " << state.clicks << " times";
}

TEST_P(ImGuiExample, TypingWithShiftLandsInTheTextField) {
  Click("text");
  ASSERT_TRUE(WaitForState([](const State& s) { return s.active == "text"; })) << "the click did not reach the field";
  display.Type("Hello");
  EXPECT_TRUE(WaitForState([](const State& s) { return s.text == "Hello"; })) << "the field holds '" << state.text << "'";
}

TEST_P(ImGuiExample, TheWheelScrollsTheListBothWays) {
  PointAt(At("list"));
  display.Button(5, true);
  display.Button(5, false);
  ASSERT_TRUE(WaitForState([](const State& s) { return s.scroll > 0; })) << "the list did not scroll down";
  display.Button(4, true);
  display.Button(4, false);
  EXPECT_TRUE(WaitForState([](const State& s) { return s.scroll == 0; })) << "the list did not scroll back, at " << state.scroll;
}

TEST_P(ImGuiExample, AClickStillHitsAfterTheFormMoved) {
  Click("button");
  ASSERT_TRUE(WaitForState([](const State& s) { return s.clicks == 1; }));
  const xprobe::Geometry before = display.GeometryOf(frameWindow);
  display.Move(form, display.GeometryOf(form).x + 83, display.GeometryOf(form).y + 47);
  ASSERT_TRUE(ReadUntil([&] { return display.GeometryOf(frameWindow).x != before.x; }));
  Click("button");
  EXPECT_TRUE(WaitForState([](const State& s) { return s.clicks == 2; })) << "clicks: " << state.clicks;
}

// A pop-out moves the frame to a window of its own and back, as a user does with the form's Qt
// button: ImGui goes on with what it holds (its panel where the user dragged it, the clicks
// counted), on the same SDL window, renderer and OpenGL context, and takes clicks in each place.
TEST_P(ImGuiExample, ThePanelMovedInImGuiStaysWhereItWasAcrossAPopOutAndBack) {
  PointAt(At("title", 0.3));
  display.Button(1, true);
  ASSERT_TRUE(WaitForState([](const State& s) { return s.active == "window"; })) << "the press did not reach the title bar";
  const Rect title = rects.at("title");
  PointAt(At("title", 0.3, 0.5, 24));
  ASSERT_TRUE(ReadUntil([&] { return rects.at("title").x0 == title.x0 + 24; })) << "the panel was not dragged";
  display.Button(1, false);
  ASSERT_TRUE(WaitForState([](const State& s) { return s.active == "none"; }));
  Click("button");
  ASSERT_TRUE(WaitForState([](const State& s) { return s.clicks == 1; })) << "the click did not reach the moved button";
  const std::map<std::string, Rect> moved = rects;
  const std::string drawnWith = host;
  const unsigned long formHost = hostWindow;
  ASSERT_EQ(formHost, form);

  for (const bool out : {true, false}) {
    SCOPED_TRACE(out ? "popped out" : "popped back");
    ClickPopOut();
    ASSERT_TRUE(ReadUntil([&] { return (hostWindow != formHost) == out; })) << "the frame did not move";
    EXPECT_EQ(host, drawnWith) << "ImGui draws with the same SDL window, renderer and context";
    PointBesideTheFrame();
    EXPECT_TRUE(ReadUntil([&] { return ButtonShowsWhereReported(); })) << "the button does not show where ImGui put it";
    for (const auto& [name, r] : moved) {
      EXPECT_EQ(rects.at(name).x0, r.x0) << name;
      EXPECT_EQ(rects.at(name).y0, r.y0) << name;
    }
    const int before = state.clicks;
    Click("button");
    EXPECT_TRUE(WaitForState([&](const State& s) { return s.clicks == before + 1; })) << "clicks: " << state.clicks;
  }
}

// The frame follows the form's size (a layout); the frame's own paint and its new size, which
// present its renderer on the same window, never leave anything over what the program draws: the
// whole new size shows ImGui's background, the panel shows where it was, and clicks still land.
TEST_P(ImGuiExample, AfterTheFormGrewTheFrameShowsImGuiAtItsNewSizeAndTakesClicks) {
  PointBesideTheFrame();
  ASSERT_TRUE(ReadUntil([&] { return ButtonShowsWhereReported(); })) << "the button does not show where ImGui put it";
  const xprobe::Geometry before = display.GeometryOf(frameWindow);
  const xprobe::Geometry formBefore = display.GeometryOf(form);
  display.Resize(form, formBefore.width + 120, formBefore.height + 80);
  ASSERT_TRUE(ReadUntil([&] {
    const xprobe::Geometry now = display.GeometryOf(frameWindow);
    return now.width == before.width + 120 && now.height == before.height + 80;
  })) << "the frame did not follow the form";
  PointBesideTheFrame();
  const xprobe::Geometry after = display.GeometryOf(frameWindow);
  EXPECT_TRUE(ReadUntil([&] { return FramePixel(after.width - 2, after.height - 2) == Background; }))
      << std::hex << "the new corner shows 0x" << FramePixel(after.width - 2, after.height - 2);
  EXPECT_EQ(FramePixel(after.width - 2, 2), Background) << std::hex << "the new top right shows 0x" << FramePixel(after.width - 2, 2);
  const Rect list = rects.at("list");
  EXPECT_TRUE(Near(FramePixel(list.x0, list.y1 + 20), PanelBody)) << std::hex << "the panel shows 0x" << FramePixel(list.x0, list.y1 + 20);
  EXPECT_TRUE(ButtonShowsWhereReported()) << "the button does not show where ImGui put it";
  Click("button");
  EXPECT_TRUE(WaitForState([](const State& s) { return s.clicks == 1; })) << "clicks: " << state.clicks;
}

// At pixel ratio 2 SDL gives ImGui the frame's pixels. Scaled to the ratio (--scale-to-ratio: the
// font made at twice the size, the style's sizes doubled), the panel has the size in the frame's
// units that it has at ratio 1: every widget twice as large in pixels, and drawn where reported.
// Each run sets its own ratio.
class ScaledImGuiExample : public ::testing::TestWithParam<Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, ScaledImGuiExample, ::testing::Values(Backend::SdlRenderer, Backend::OpenGL3), NameOf);

TEST_P(ScaledImGuiExample, AtRatio2EachWidgetIsTwiceAsLargeInPixelsAsAtRatio1) {
  const QStringList arguments = ArgumentsFor(GetParam(), {QStringLiteral("--scale-to-ratio")});
  ExampleProgram atRatio1;
  ASSERT_TRUE(atRatio1.Start(arguments, QStringLiteral("1")));
  const xprobe::Geometry frame1 = atRatio1.display.GeometryOf(atRatio1.frameWindow);
  const std::map<std::string, Rect> rects1 = atRatio1.rects;
  atRatio1.Stop();

  ExampleProgram atRatio2;
  ASSERT_TRUE(atRatio2.Start(arguments, QStringLiteral("2")));
  const xprobe::Geometry frame2 = atRatio2.display.GeometryOf(atRatio2.frameWindow);
  EXPECT_EQ(frame2.width, 2 * frame1.width);
  EXPECT_EQ(frame2.height, 2 * frame1.height);
  // ImGui places items at fractions of a pixel, which the report truncates.
  for (const auto& [name, r1] : rects1) {
    const Rect r2 = atRatio2.rects.at(name);
    EXPECT_NEAR(r2.x0, 2 * r1.x0, 1) << name;
    EXPECT_NEAR(r2.y0, 2 * r1.y0, 1) << name;
    EXPECT_NEAR(r2.x1, 2 * r1.x1, 1) << name;
    EXPECT_NEAR(r2.y1, 2 * r1.y1, 1) << name;
  }
  atRatio2.PointBesideTheFrame();
  EXPECT_TRUE(atRatio2.ReadUntil([&] { return atRatio2.ButtonShowsWhereReported(); }))
      << "the button does not show where ImGui put it";
  atRatio2.Stop();
}

}  // namespace
