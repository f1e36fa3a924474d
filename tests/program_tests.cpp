// The real Project1 under the virtual X server, looked at from outside as a user would.
#include <gtest/gtest.h>

#include <QProcess>
#include <QElapsedTimer>
#include <QThread>

#include "support/pictures.h"
#include "support/png_files.h"
#include "support/program_process.h"
#include "x11_probe.h"

namespace {

TEST(Program, ShowsTheFormWithAPaintedFrameAndClosesCleanly) {
  testsupport::ProgramProcess program(PROJECT1_PATH);
  xprobe::Display& display = program.display;
  const auto window = program.window;
  ASSERT_TRUE(window.has_value());

  // The form keeps its layout's proportions: client area 346 x 496 scaled like the frame.
  const xprobe::Geometry form = display.GeometryOf(*window);
  EXPECT_NEAR(form.width * 496.0, form.height * 346.0, 496.0 * 2);

  // The frame covers the left 192/346 of the client area and shows black once its renderer
  // has presented; the right side keeps the form's colour. A window nothing has painted yet may
  // read black too, so the wait is for both sides.
  QImage shown;
  const int frameRight = form.width * 192 / 346;
  const auto painted = [&] {
    shown = display.Grab(*window);
    return (shown.pixel(2, 2) & 0xffffffu) == 0 && (shown.pixel(frameRight - 3, form.height - 3) & 0xffffffu) == 0 &&
           (shown.pixel(frameRight + 3, 5) & 0xffffffu) != 0;
  };
  for (int attempt = 0; attempt < 200 && !painted(); ++attempt) QThread::msleep(50);
  EXPECT_EQ(shown.pixel(2, 2) & 0xffffffu, 0u);
  EXPECT_EQ(shown.pixel(frameRight - 3, form.height - 3) & 0xffffffu, 0u);
  EXPECT_NE(shown.pixel(frameRight + 3, 5) & 0xffffffu, 0u);

  program.CloseAndExpectCleanExit();
}

// Alt+B, the path typed into the dialog, Enter: the picture covers the frame at once, with
// nothing else making the frame paint, and the button is untouched.
void ExpectBreakStuffShowsTheTypedPicture() {
  testsupport::PictureFolder pictures;
  const std::string picture = pictures.Stripes("two_colours.png", {Qt::red, Qt::blue});

  testsupport::ProgramProcess program(PROJECT1_PATH);
  xprobe::Display& display = program.display;
  const auto window = program.window;
  ASSERT_TRUE(window.has_value());
  const xprobe::Geometry form = display.GeometryOf(*window);
  const int frameWidth = form.width * 192 / 346;
  // The button's area, as the layout places it (scaled like the form).
  const QRect button(form.width * 248 / 346, form.height * 352 / 496, form.width * 89 / 346, form.height * 25 / 496);
  // The form is fully painted (frame black, the button drawn, not just its background) before
  // anything is pressed.
  const auto drawn = [](const QImage& area) {
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x)
        if (area.pixel(x, y) != area.pixel(0, 0)) return true;
    return false;
  };
  QImage before;
  for (int attempt = 0; attempt < 200; ++attempt) {
    const QImage shown = display.Grab(*window);
    before = shown.copy(button);
    if ((shown.pixel(2, 2) & 0xffffffu) == 0 && drawn(before)) break;
    QThread::msleep(50);
  }
  ASSERT_TRUE(drawn(before)) << "the button is drawn";

  ASSERT_TRUE(xprobe::PressUntilWindowOpens(display, *window, "b", "Open")) << "Alt+B opens the file dialog";
  xprobe::TypeIntoDialog(display, picture);

  // The picture shows, and the button, disabled during the load, is painted enabled again.
  QImage shown;
  const auto pictureShows = [&] {
    shown = display.Grab(*window);
    return (shown.pixel(frameWidth / 4, form.height / 2) & 0xffffffu) == 0xff0000u &&
           (shown.pixel(frameWidth * 3 / 4, form.height / 2) & 0xffffffu) == 0x0000ffu && shown.copy(button) == before;
  };
  for (int attempt = 0; attempt < 100 && !pictureShows(); ++attempt) QThread::msleep(50);
  EXPECT_EQ(shown.pixel(2, 2) & 0xffffffu, 0xff0000u);
  EXPECT_EQ(shown.pixel(frameWidth / 2 - 3, form.height - 3) & 0xffffffu, 0xff0000u);
  EXPECT_EQ(shown.pixel(frameWidth / 2 + 3, 2) & 0xffffffu, 0x0000ffu);
  EXPECT_EQ(shown.pixel(frameWidth - 2, form.height - 3) & 0xffffffu, 0x0000ffu);
  EXPECT_EQ(shown.copy(button), before) << "the button is still there, untouched";


  program.CloseAndExpectCleanExit();
}

TEST(Program, BreakStuffLoadsTheTypedPictureOverTheFrame) { ExpectBreakStuffShowsTheTypedPicture(); }

// A compositing manager keeps each window's contents, so closing the dialog exposes nothing:
// only what the program presents itself reaches the screen.
TEST(Program, BreakStuffShowsThePictureOnACompositingDesktop) {
  xprobe::Display display;
  ASSERT_FALSE(display.CompositorRunning());
  QProcess compositor;
  compositor.start(QStringLiteral("xcompmgr"), {});
  ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr is installed";
  for (int attempt = 0; attempt < 100 && !display.CompositorRunning(); ++attempt) QThread::msleep(50);
  ASSERT_TRUE(display.CompositorRunning());
  ExpectBreakStuffShowsTheTypedPicture();
  compositor.terminate();
  compositor.waitForFinished();
}

// A picture that takes seconds to decode: the window goes on painting, a second Alt+B opens no
// second dialog, and closing the window ends the program at once and cleanly.
TEST(Program, WhileALongLoadRunsTheWindowStaysResponsiveAndClosingEndsItCleanly) {
  testsupport::PictureFolder pictures;
  // 8-bit grey, interlaced: several seconds of decoding on a 2-core machine.
  const std::string picture =
      testsupport::WritePng(pictures.Path("slow.png"), {.width = 16000, .height = 16000, .bitDepth = 8, .interlaced = true});
  testsupport::ProgramProcess program(PROJECT1_PATH);
  xprobe::Display& display = program.display;
  ASSERT_TRUE(program.window.has_value());
  const unsigned long window = *program.window;
  const xprobe::Geometry form = display.GeometryOf(window);
  ASSERT_TRUE(xprobe::PressUntilWindowOpens(display, window, "b", "Open"));
  xprobe::TypeIntoDialog(display, picture);

  // Wider by 60 pixels: the new strip is painted in the form's colour while the frame still
  // waits for its picture.
  display.Resize(window, form.width + 60, form.height);
  QImage shown;
  const auto repainted = [&] {
    shown = display.Grab(window);
    return shown.width() == form.width + 60 && (shown.pixel(form.width + 30, form.height / 2) & 0xffffffu) != 0;
  };
  for (int attempt = 0; attempt < 100 && !repainted(); ++attempt) QThread::msleep(20);
  EXPECT_TRUE(repainted()) << "the window repaints during the load";
  EXPECT_EQ(shown.pixel(5, 5) & 0xffffffu, 0u) << "the load is still running";

  display.Focus(window);
  display.Key("b", /*alt=*/true);
  EXPECT_FALSE(display.WaitForWindow("Open", 0.5).has_value()) << "no second load starts";
  EXPECT_EQ(display.Grab(window).pixel(5, 5) & 0xffffffu, 0u) << "the load is still running";

  QElapsedTimer closing;
  closing.start();
  program.CloseAndExpectCleanExit();
  std::printf("  closed %lld ms after the request\n", static_cast<long long>(closing.elapsed()));
}

}  // namespace
