// The real Project1 under the virtual X server, looked at from outside as a user would.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <fstream>
#include <string>

#include "support/drag_and_drop.h"
#include "support/pictures.h"
#include "support/png_files.h"
#include "support/program_process.h"
#include "x11_probe.h"

namespace {

// The frame's width in the form, as the layout places it (scaled like the form).
int FrameWidth(const xprobe::Geometry& form) { return form.width * 192 / 346; }

// Waits until the frame shows black once its renderer has presented; the form beside it is painted.
bool WaitForPaintedFrame(testsupport::ProgramProcess& program) {
  const xprobe::Geometry form = program.display.GeometryOf(*program.window);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const QImage shown = program.display.Grab(*program.window);
    if ((shown.pixel(2, 2) & 0xffffffu) == 0 && (shown.pixel(FrameWidth(form) + 3, 5) & 0xffffffu) != 0) return true;
    QThread::msleep(50);
  }
  return false;
}

// The program's resident memory in KiB, as the system counts it.
long ResidentKiB(const QProcess& process) {
  std::ifstream status("/proc/" + std::to_string(process.processId()) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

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

// Each picture loaded replaces the one shown: the program keeps only the picture on the frame, so
// its memory after any number of loads is one picture and what it needs besides.
TEST(Program, LoadingPicturesOneAfterAnotherKeepsOnlyTheOneShown) {
#ifdef SDLFRAME_SANITIZE
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: the resident size says nothing of what is freed";
#endif
  testsupport::PictureFolder pictures;
  testsupport::ProgramProcess program(PROJECT1_PATH);
  xprobe::Display& display = program.display;
  ASSERT_TRUE(program.window.has_value());
  ASSERT_TRUE(WaitForPaintedFrame(program));
  const xprobe::Geometry form = display.GeometryOf(*program.window);
  constexpr long PictureKiB = 4096L * 4096 * 4 / 1024;  // 64 MiB as the frame holds it
  std::vector<long> resident;
  for (const std::uint8_t grey : {0x30, 0x90, 0xe0}) {
    SCOPED_TRACE(grey);
    // 4096 x 4096 grey, a few kilobytes of file: made here rather than kept in the repository.
    const std::string picture = testsupport::WritePng(pictures.Path("grey " + std::to_string(grey) + ".png"),
                                                      {.width = 4096, .height = 4096, .bitDepth = 8, .fill = grey});
    ASSERT_TRUE(xprobe::PressUntilWindowOpens(display, *program.window, "b", "Open")) << "Alt+B opens the file dialog";
    xprobe::TypeIntoDialog(display, picture);
    const std::uint32_t expected = grey * 0x010101u;
    bool shown = false;
    for (int attempt = 0; attempt < 400 && !shown; ++attempt) {
      shown = (display.PixelAt(*program.window, FrameWidth(form) / 2, form.height / 2) & 0xffffffu) == expected;
      if (!shown) QThread::msleep(50);
    }
    ASSERT_TRUE(shown) << "the picture is drawn";
    // What the program gives back after the draw (the replaced picture, the dialog) may take a
    // moment: waited for, up to the bound checked below.
    long now = ResidentKiB(program.process);
    for (int attempt = 0; attempt < 100 && !resident.empty() && now - resident[0] >= PictureKiB / 2; ++attempt) {
      QThread::msleep(50);
      now = ResidentKiB(program.process);
    }
    resident.push_back(now);
    std::printf("  resident after load %zu: %ld MiB\n", resident.size(), resident.back() / 1024);
  }
  // The first load added a picture; the others replaced it. Half a picture of slack for whatever
  // the file dialog keeps.
  EXPECT_LT(resident[2] - resident[0], PictureKiB / 2) << "KiB grown from the first load to the third";
  EXPECT_LT(resident[1] - resident[0], PictureKiB / 2) << "KiB grown from the first load to the second";
  program.CloseAndExpectCleanExit();
}

// Many dropped pictures still loading when the window is closed: the program ends, whatever load
// is in flight, and leaves no window behind (a load that ends after the close has nowhere to go).
class ClosingWhileDroppedFilesLoad : public ::testing::TestWithParam<int> {};

TEST_P(ClosingWhileDroppedFilesLoad, EndsTheProgramWithNoWindowLeft) {
  testsupport::PictureFolder pictures;
  const std::string first =
      testsupport::WritePng(pictures.Path("dropped 0.png"), {.width = 2000, .height = 2000, .bitDepth = 8, .colourType = 2});
  QStringList files{QString::fromStdString(first)};
  for (int copy = 1; copy < 50; ++copy) {
    files << QString::fromStdString(pictures.Path("dropped " + std::to_string(copy) + ".png"));
    ASSERT_TRUE(QFile::copy(files.front(), files.back()));
  }
  testsupport::ProgramProcess program(PROJECT1_PATH);
  xprobe::Display& display = program.display;
  ASSERT_TRUE(program.window.has_value());
  ASSERT_TRUE(WaitForPaintedFrame(program));
  const xprobe::Geometry form = display.GeometryOf(*program.window);
  const std::string printed = testsupport::DragAndDrop(files, form.x + FrameWidth(form) / 2, form.y + form.height / 2,
                                                       testsupport::Offered, [] { return true; });
  ASSERT_NE(printed.find("dropped copy"), std::string::npos) << printed;
  // The moment of the close is what the case varies, not a wait for something.
  QThread::msleep(static_cast<unsigned long>(GetParam()));
  QElapsedTimer closing;
  closing.start();
  display.Close(*program.window);
  const bool exited = program.process.waitForFinished(10000);
  std::printf("  ended %lld ms after the close\n", static_cast<long long>(closing.elapsed()));
  const bool boxLeft = display.WaitForWindow("Project1", 0).has_value();
  const bool formLeft = display.WaitForWindow("Form1", 0).has_value();
  if (!exited) {
    program.process.kill();
    program.process.waitForFinished();
  }
  EXPECT_TRUE(exited) << "the program ended after its window closed";
  EXPECT_FALSE(boxLeft) << "a report box is left behind";
  EXPECT_FALSE(formLeft);
  EXPECT_EQ(program.process.exitCode(), 0);
  EXPECT_EQ(program.process.readAllStandardError().toStdString(), "");
}

// A load that ends while the close is being handled is what goes wrong, a few milliseconds in each
// load of about 50: every 100 ms from 0.2 s to 2.5 s, so that some close lands there.
INSTANTIATE_TEST_SUITE_P(AfterTheDrop, ClosingWhileDroppedFilesLoad, ::testing::Range(200, 2600, 100),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
