// The real Project1 under the virtual X server, looked at from outside as a user would.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include "x11_probe.h"

namespace {

TEST(Program, ShowsTheFormWithAPaintedFrameAndClosesCleanly) {
  QProcess program;
  program.start(QStringLiteral(PROJECT1_PATH), {});
  ASSERT_TRUE(program.waitForStarted());
  xprobe::Display display;
  const auto window = display.WaitForWindow("Form1", 20);
  ASSERT_TRUE(window.has_value());

  // The form keeps its layout's proportions: client area 346 x 496 scaled like the frame.
  const xprobe::Geometry form = display.GeometryOf(*window);
  EXPECT_NEAR(form.width * 496.0, form.height * 346.0, 496.0 * 2);

  // The frame covers the left 192/346 of the client area and shows black once its renderer
  // has presented; the right side keeps the form's colour.
  QImage shown;
  const int frameRight = form.width * 192 / 346;
  for (int attempt = 0; attempt < 50; ++attempt) {
    shown = display.Grab(*window);
    if ((shown.pixel(frameRight / 2, form.height / 2) & 0xffffffu) == 0) break;
    QThread::msleep(100);
  }
  EXPECT_EQ(shown.pixel(2, 2) & 0xffffffu, 0u);
  EXPECT_EQ(shown.pixel(frameRight - 3, form.height - 3) & 0xffffffu, 0u);
  EXPECT_NE(shown.pixel(frameRight + 3, 5) & 0xffffffu, 0u);

  display.Close(*window);
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(program.readAllStandardError().toStdString(), "");
}

}  // namespace
