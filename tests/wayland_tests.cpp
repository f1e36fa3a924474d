// On a Wayland desktop: weston on its headless back end with XWayland, as a user's session with
// WAYLAND_DISPLAY set, and a program with two frames started in it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QFile>

namespace {

class WaylandSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    weston.setProcessEnvironment(environment);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--socket=" + Socket, "--xwayland",
                            "--idle-time=0", "--width=640", "--height=480"});
    ASSERT_TRUE(weston.waitForStarted()) << "weston is installed";
    // weston says which X display its XWayland serves once it listens there.
    const QRegularExpression listening("xserver listening on display (:\\d+)");
    QString log;
    while (display.isEmpty() && weston.waitForReadyRead(10000)) {
      log += QString::fromLocal8Bit(weston.readAll());
      if (const auto match = listening.match(log); match.hasMatch()) display = match.captured(1);
    }
    ASSERT_FALSE(display.isEmpty()) << log.toStdString();
  }

  void TearDown() override {
    weston.terminate();
    weston.waitForFinished(5000);
  }

  struct Run {
    std::string out, err;
    int status = -1;
  };
  // Starts the probe in the session, as a program started from the desktop: with the user's
  // Wayland and X displays set and no platform chosen.
  Run Probe(const QStringList& arguments = {}) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("WAYLAND_DISPLAY", Socket);
    environment.insert("DISPLAY", display);
    environment.insert("XDG_SESSION_TYPE", "wayland");
    probe.setProcessEnvironment(environment);
    probe.start(WINDOW_SYSTEM_PROBE_PATH, arguments);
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
  QTemporaryDir runtime;
  QProcess weston;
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

}  // namespace
