// On a Wayland desktop: weston on its headless back end with XWayland, as a user's session with
// WAYLAND_DISPLAY set, and a program with two frames started in it.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/weston_session.h"

namespace {

class WaylandSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string log;
    display = session.Start(Socket, {"--backend=headless-backend.so", "--use-pixman", "--width=640", "--height=480"},
                            false, log);
    ASSERT_FALSE(display.isEmpty()) << log;
  }

  struct Run {
    std::string out, err;
    int status = -1;
  };
  // Starts the probe in the session, as a program started from the desktop: with the user's
  // Wayland and X displays set and no platform chosen.
  Run Probe(const QStringList& arguments = {}, const QString& program = WINDOW_SYSTEM_PROBE_PATH) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("XDG_RUNTIME_DIR", session.RuntimePath());
    environment.insert("WAYLAND_DISPLAY", Socket);
    environment.insert("DISPLAY", display);
    environment.insert("XDG_SESSION_TYPE", "wayland");
    probe.setProcessEnvironment(environment);
    probe.start(program, arguments);
    Run run;
    if (!probe.waitForFinished(60000)) {
      probe.kill();
      probe.waitForFinished();
    }
    run.out = probe.readAllStandardOutput().toStdString();
    run.err = probe.readAllStandardError().toStdString();
    run.status = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    return run;
  }

  const QString Socket = "wayland-sdlframe-test";
  testsupport::WestonSession session;
  QString display;
};

TEST_F(WaylandSession, AProgramRunsThroughXWaylandAndBothRendererTypesDraw) {
  const Run run = Probe();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "platform xcb\navailable 1 1\nsoftware ff0000\nopengl 00ff00\nxerrors 0\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(WaylandSession, OnWaylandItselfTheFrameSaysSoOnceAndStaysUnavailable) {
  const Run run = Probe({"-platform", "wayland"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "platform wayland\navailable 0 0\nxerrors 0\n");
  EXPECT_EQ(run.err,
            "TSdlFrame cannot draw: the window system is \"wayland\", and SDL draws on X11 windows only; run the "
            "program on X11 (-platform xcb, which also works on Wayland desktops through XWayland)\n");
}

// Frames in a scroll area, a splitter and MDI sub-windows on a window weston manages: placed, cut and
// clicked as on a bare X server.
TEST_F(WaylandSession, FramesFollowTheirContainersThroughXWayland) {
  const Run run = Probe({"--gtest_filter=*scroll_area_scrolled_down*:*splitter*:*mdi_sub_window_raised*"}, CONTAINER_TESTS_PATH);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 6 tests."), std::string::npos) << run.out << run.err;
}

// SDL puts the pointer back in place when a full-screen window is hidden; XWayland's server crashes
// on a warp into a window leaving the screen, ending every X program of the session. The program
// deletes a full-screen frame, then the form of another, and runs to its end with its X connection
// whole (how many windows the compositor's window manager keeps meanwhile is its own).
TEST_F(WaylandSession, AFullScreenFrameDeletedWithItsFormLeavesXWaylandRunning) {
  const Run run = Probe({"--gtest_filter=FrameTest.DeletingAFullScreenFrame*"}, REHOSTING_TESTS_PATH);
  EXPECT_NE(run.out.find("1 test from 1 test suite ran."), std::string::npos) << run.out << run.err;
  EXPECT_EQ(run.err.find("X connection to"), std::string::npos) << run.err;
}

}  // namespace
