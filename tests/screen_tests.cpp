// A frame whose form moves between two screens of pixel ratios 1 and 2, without any resize: the
// frame's window takes the size in pixels of the new density and the renderer follows, as after
// a resize. The screens are two outputs of weston's X11 back end, run inside the test's X server,
// served to X programs by XWayland.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/weston_session.h"

namespace {

class TwoScreens : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string log;
    display = session.Start(Socket, {"--backend=x11-backend.so", "--use-pixman", "--output-count=2", "--width=500", "--height=400"},
                            true, log);
    ASSERT_FALSE(display.isEmpty()) << log;
  }

  // The probe as an X program on XWayland's display, its two screens at ratios 1 and 2.
  std::string Probe(const char* rendererType) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", session.RuntimePath());
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_SCREEN_SCALE_FACTORS", "1;2");
    environment.remove("QT_SCALE_FACTOR");
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(SCREEN_PROBE_PATH, {rendererType});
    if (!probe.waitForFinished(60000)) {
      probe.kill();
      probe.waitForFinished();
    }
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    return probe.readAllStandardOutput().toStdString();
  }

  const QString Socket = "wayland-sdlframe-screens";
  testsupport::WestonSession session;
  QString display;
};

// At ratio 2 the 100 x 80 frame is 200 x 160 pixels, all of them drawn on: the box's far corner
// (59, 39 in units) is red and the pixel past it white, the last pixel white. OnResize is raised
// once per move to another density. Hosted code is told of each change of screen
// (SDL_WINDOWEVENT_DISPLAY_CHANGED), as for SDL's own windows.
TEST_P(TwoScreens, TheFrameFollowsItsFormToAScreenOfAnotherDensityAndBack) {
  EXPECT_EQ(Probe(GetParam()),
            "screens 2\n"
            "ratio 1 window 100x80 target 100x80 resized 0 box ff0000 corner ff0000 beyond ffffff last ffffff display 0 told -1\n"
            "ratio 2 window 200x160 target 200x160 resized 1 box ff0000 corner ff0000 beyond ffffff last ffffff display 1 told 1\n"
            "ratio 1 window 100x80 target 100x80 resized 1 box ff0000 corner ff0000 beyond ffffff last ffffff display 0 told 0\n");
}

INSTANTIATE_TEST_SUITE_P(Renderers, TwoScreens, ::testing::Values("software", "opengl"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
