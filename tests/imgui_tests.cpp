// Dear ImGui, unmodified, on a frame of examples/imgui, run as a program of its own and driven
// through the X server as a user drives it. The program reports where ImGui put each widget and
// its state; every step waits until the reported state shows what the step did.
#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "x11_probe.h"

namespace {

struct State {
  int clicks = -1, slider = -1, scroll = -1;
  std::string active, text;
};

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class ImGuiExample : public ::testing::Test {
 protected:
  void SetUp() override {
    process.start(QStringLiteral(IMGUI_EXAMPLE_PATH), {QStringLiteral("--report")});
    ASSERT_TRUE(process.waitForStarted());
    const auto found = display.WaitForWindow("ImGui on a frame", 20);
    ASSERT_TRUE(found.has_value());
    form = *found;
    ASSERT_TRUE(ReadUntil([&] { return frameWindow != 0 && rects.size() == 4 && state.clicks == 0; }))
        << "the program did not report its frame, widgets and state";
    display.Focus(form);
  }

  void TearDown() override {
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

  void Parse(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "window") {
      in >> frameWindow;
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

  QProcess process;
  xprobe::Display display;
  unsigned long form = 0, frameWindow = 0;
  std::map<std::string, Rect> rects;
  State state;
};

TEST_F(ImGuiExample, AClickCountsOnceAndADragMovesTheSlider) {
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

TEST_F(ImGuiExample, TypingWithShiftLandsInTheTextField) {
  Click("text");
  ASSERT_TRUE(WaitForState([](const State& s) { return s.active == "text"; })) << "the click did not reach the field";
  display.Type("Hello");
  EXPECT_TRUE(WaitForState([](const State& s) { return s.text == "Hello"; })) << "the field holds '" << state.text << "'";
}

TEST_F(ImGuiExample, TheWheelScrollsTheListBothWays) {
  PointAt(At("list"));
  display.Button(5, true);
  display.Button(5, false);
  ASSERT_TRUE(WaitForState([](const State& s) { return s.scroll > 0; })) << "the list did not scroll down";
  display.Button(4, true);
  display.Button(4, false);
  EXPECT_TRUE(WaitForState([](const State& s) { return s.scroll == 0; })) << "the list did not scroll back, at " << state.scroll;
}

TEST_F(ImGuiExample, AClickStillHitsAfterTheFormMoved) {
  Click("button");
  ASSERT_TRUE(WaitForState([](const State& s) { return s.clicks == 1; }));
  const xprobe::Geometry before = display.GeometryOf(frameWindow);
  display.Move(form, display.GeometryOf(form).x + 83, display.GeometryOf(form).y + 47);
  ASSERT_TRUE(ReadUntil([&] { return display.GeometryOf(frameWindow).x != before.x; }));
  Click("button");
  EXPECT_TRUE(WaitForState([](const State& s) { return s.clicks == 2; })) << "clicks: " << state.clicks;
}

}  // namespace
