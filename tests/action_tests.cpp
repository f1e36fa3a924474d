// The "Break Stuff" action on the real main form, with the file dialog answered by the test.
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <fstream>
#include <memory>
#include <unistd.h>

#include "Unit1.h"
#include "support/main_form_fixture.h"
#include "support/pictures.h"
#include "support/png_files.h"
#include "x11_probe.h"

using namespace std::chrono_literals;
using testsupport::AnswerNextFileDialog;
using testsupport::PictureFolder;
using testsupport::ProcessEventsFor;
using testsupport::Reports;
using testsupport::WaitUntil;

namespace {

class ActionTest : public testsupport::MainFormTest {
 protected:
  PictureFolder pictures;
};

TEST_F(ActionTest, AChosenPictureIsDrawnOverTheWholeFrameAndShownAtTheNextPaint) {
  // Two colours give two stripes side by side: the points at 0.1 and 0.4 of the width lie in the
  // red left half, those at 0.6 and 0.9 in the blue right half. FrameAt takes fractions, so the
  // checks do not depend on the frame's size in pixels.
  Press(pictures.Stripes("two.png", {Qt::red, Qt::blue}));
  ASSERT_EQ(frame->Textures().Count(), 1);
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  EXPECT_EQ(FrameAt(0.1, 0.1), 0xff0000u);
  EXPECT_EQ(FrameAt(0.4, 0.9), 0xff0000u);
  EXPECT_EQ(FrameAt(0.6, 0.1), 0x0000ffu);
  EXPECT_EQ(FrameAt(0.9, 0.9), 0x0000ffu);

  // repaint() paints before it returns, where update() would only schedule a paint, so the grab
  // below finds the picture already painted.
  frame->repaint();
  xprobe::Display display;
  const QImage shown = display.Grab(frame->winId());
  // Two pixels in from opposite corners, which a picture not stretched to the frame's edges would
  // miss. The mask drops the alpha byte of the ARGB value.
  EXPECT_EQ(shown.pixel(2, shown.height() - 2) & 0xffffffu, 0xff0000u);
  EXPECT_EQ(shown.pixel(shown.width() - 2, 2) & 0xffffffu, 0x0000ffu);
}

TEST_F(ActionTest, EveryClickAppendsAndTheLastPictureIsWhatShows) {
  const std::string red = pictures.Stripes("red.png", {Qt::red});
  const std::string green = pictures.Stripes("green.png", {Qt::green});
  const std::string blue = pictures.Stripes("blue.png", {Qt::blue});
  Press(red);
  Press(green);
  std::string offered;
  // The last click is spelled out because the name the dialog starts with is wanted too. The
  // answer has to be in place before the click that opens the dialog.
  AnswerNextFileDialog(blue, &offered);
  ClickAndWait();
  EXPECT_EQ(offered, green) << "the dialog offers the last chosen file again";
  ASSERT_EQ(frame->Textures().Count(), 3);
  EXPECT_NE(frame->Textures()[0], frame->Textures()[1]);
  EXPECT_NE(frame->Textures()[1], frame->Textures()[2]);
  EXPECT_EQ(FrameAt(0.5, 0.5), 0x0000ffu);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ActionTest, CancellingDoesNothing) {
  Press(pictures.Stripes("red.png", {Qt::red}));
  Press("");
  EXPECT_EQ(frame->Textures().Count(), 1);
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  EXPECT_EQ(FrameAt(0.5, 0.5), 0xff0000u);
}

TEST_F(ActionTest, AFileThatCannotBeLoadedIsReportedWithTheReasonAndNothingIsAdded) {
  const std::string good = pictures.Stripes("good.png", {Qt::red, Qt::blue});
  QByteArray png;
  {
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    png = file.readAll();
  }
  // Returns the path so that a table entry can create its file in place. A failed open is an
  // EXPECT, since ASSERT returns without a value and could not be used in a lambda that returns a
  // string.
  const auto write = [&](const std::string& name, const QByteArray& bytes) {
    QFile file(QString::fromStdString(pictures.Path(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return pictures.Path(name);
  };
  struct Case {
    std::string path;
    std::string reason;
  };
  // The two cuts follow PNG's layout. Dropping 20 bytes takes the 12-byte IEND chunk and the 8
  // bytes before it, so IDAT declares more than is left. Keeping 40 leaves the 8-byte signature,
  // the 25-byte IHDR chunk and 7 of the next chunk's 8 header bytes.
  const Case cases[] = {
      {write("empty.png", {}), "empty.png is empty"},
      {write("text.png", "just some text\n"), "the file is not a PNG picture; this program reads PNG pictures only"},
      {write("truncated.png", png.left(png.size() - 20)), "PNG chunk IDAT declares"},
      {write("cut-chunk.png", png.left(40)), "PNG file ends inside a chunk header"},
  };
  for (const Case& c : cases) {
    Reports().clear();
    Press(c.path);
    ASSERT_EQ(Reports().size(), 1u) << c.path;
    EXPECT_NE(Reports()[0].find(c.reason), std::string::npos) << Reports()[0];
    // rfind with start 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(Reports()[0].rfind("action_tests|Cannot load ", 0), 0u) << Reports()[0];
    EXPECT_EQ(frame->Textures().Count(), 0);
  }
  if (geteuid() != 0) {  // root reads everything
    const std::string locked = write("locked.png", png);
    // The read permission goes only after the bytes are written; owner-write alone makes a later
    // open for reading fail with the system's own text.
    QFile::setPermissions(QString::fromStdString(locked), QFileDevice::WriteOwner);
    Reports().clear();
    Press(locked);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("Permission denied"), std::string::npos) << Reports()[0];
  }
  Press(good);  // the program goes on
  EXPECT_EQ(frame->Textures().Count(), 1);
}

TEST_F(ActionTest, ALongLoadShowsABusyCursorAndItsProgressAndASecondClickStartsNothing) {
  // 256 million pixels in interlaced passes keep the load running long enough for the checks below
  // to see it in progress.
  const std::string slow = testsupport::WritePng(pictures.Path("slow.png"), {.width = 16000, .height = 16000, .interlaced = true});
  AnswerNextFileDialog(slow);
  form->Button1->click();
  ASSERT_TRUE(form->Loading());
  EXPECT_FALSE(form->Button1->isEnabled());
  EXPECT_TRUE(WaitUntil([&] { return form->cursor().shape() == Qt::BusyCursor; }));
  const QRegularExpression progress(R"(^Form1 - loading slow\.png: (\d+)%$)");
  EXPECT_TRUE(WaitUntil([&] { return progress.match(form->windowTitle()).hasMatch(); })) << form->windowTitle().toStdString();

  std::string offered = "(not asked)";
  AnswerNextFileDialog(pictures.Stripes("other.png", {Qt::red}), &offered);
  // The handler is called directly because click() on a disabled button does nothing in Qt, which
  // would leave the handler's own guard untested.
  form->Button1Click(form->Button1);
  EXPECT_EQ(offered, "(not asked)") << "no dialog while a load runs";
  AnswerNextFileDialog("");  // takes back the answer nobody asked for

  ASSERT_TRUE(WaitUntil([&] { return !form->Loading(); }, 60s));
  EXPECT_EQ(form->windowTitle(), "Form1");
  EXPECT_NE(form->cursor().shape(), Qt::BusyCursor);
  EXPECT_TRUE(form->Button1->isEnabled());
  EXPECT_EQ(frame->Textures().Count(), 1);
  EXPECT_EQ(FrameAt(0.5, 0.5), 0xffffffu);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ActionTest, ANonAsciiPathLoads) {
  Press(pictures.Stripes("bild mit ümläuten – ß.png", {Qt::green}));
  EXPECT_EQ(frame->Textures().Count(), 1);
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  EXPECT_EQ(FrameAt(0.5, 0.5), 0x00ff00u);
}

TEST_F(ActionTest, APictureWiderThanTheRenderersTexturesIsRefusedBeforeItIsDecoded) {
  frame->SetRendererType(TSdlFrame::rtOpenGL);
  frame->RecreateWnd();
  frame->update();
  // The new renderer is not assumed to be there when RecreateWnd returns: the test waits until it
  // can be selected, and only then asks for its texture limit.
  ASSERT_TRUE(WaitUntil([&] { return sdl::SDL_SelectRenderer(frame->SdlWindow()) == 0; }));
  const sdl::TSdlSize limit = frame->MaxTextureSize();
  ASSERT_GT(limit.w, 0);
  // One pixel over in width and 1 high, so only the width breaks the limit: with a limit of 16384
  // the picture is 16385 x 1.
  Press(pictures.Stripes("wide.png", {Qt::red}, limit.w + 1, 1));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "action_tests|Cannot load wide.png: the picture is " + std::to_string(limit.w + 1) +
                              " x 1 pixels; the largest this program draws is " + std::to_string(limit.w) + " x " +
                              std::to_string(limit.h) + ".");
  EXPECT_EQ(frame->Textures().Count(), 0);
}

// Pictures longer on a side than SDL's scaled blit takes (65535 pixels): on the software renderer
// drawn scaled over the frame as any other, opaque and blended, each half where it belongs; a
// renderer whose textures cannot hold them refuses them before decoding, naming the side.
TEST_F(ActionTest, APictureWithASideOver65535PixelsIsDrawnOrRefusedNamingItsSide) {
  struct Case {
    std::string name;
    std::uint32_t width, height;
    std::uint8_t colourType;
    std::string left, right;  // a pixel's bytes
    std::uint32_t leftShown, rightShown;
  };
  // Colour type 2 is RGB with three bytes a pixel, 4 is grey and alpha with two, so grey 0x40 at
  // full alpha shows as 0x404040. The strings carry their lengths because a zero byte would
  // otherwise end them early.
  const Case cases[] = {
      {"rgb", 70000, 100, 2, std::string("\xff\x00\x00", 3), std::string("\x00\x00\xff", 3), 0xff0000, 0x0000ff},
      {"grey and alpha", 70000, 100, 4, std::string("\xff\xff", 2), std::string("\x40\xff", 2), 0xffffff, 0x404040},
      {"rgb tall", 100, 70000, 2, std::string("\x00\xff\x00", 3), std::string("\xff\x00\xff", 3), 0x00ff00, 0xff00ff},
  };
  const auto size = [](const Case& c) { return std::to_string(c.width) + " x " + std::to_string(c.height); };
  // Both loops build the name here, so the second finds the files the first has written.
  const auto file = [&](const Case& c) { return c.name + " " + size(c) + ".png"; };
  xprobe::Display display;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testsupport::WriteTwoHalvesPng(pictures.Path(file(c)), c.width, c.height, c.colourType, c.left, c.right);
    Reports().clear();
    frame->FillColor({0, 0, 0, 0}, 255);
    Press(path);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    // What the screen shows, read back from the X server.
    const QImage shown = display.Grab(frame->winId());
    // Points near the corners and, at 0.45 here and 0.55 below, close to the seam, so a half that
    // ends in the wrong place is noticed.
    for (const auto& [fx, fy] : {std::pair{0.05, 0.05}, {0.45, 0.5}, {0.05, 0.95}})
      EXPECT_EQ(shown.pixel(static_cast<int>(fx * shown.width()), static_cast<int>(fy * shown.height())) & 0xffffffu, c.leftShown)
          << fx << ", " << fy;
    for (const auto& [fx, fy] : {std::pair{0.95, 0.05}, {0.55, 0.5}, {0.95, 0.95}})
      EXPECT_EQ(shown.pixel(static_cast<int>(fx * shown.width()), static_cast<int>(fy * shown.height())) & 0xffffffu, c.rightShown)
          << fx << ", " << fy;
  }

  frame->SetRendererType(TSdlFrame::rtOpenGL);
  frame->RecreateWnd();
  frame->update();
  ASSERT_TRUE(WaitUntil([&] { return sdl::SDL_SelectRenderer(frame->SdlWindow()) == 0; }));
  const sdl::TSdlSize limit = frame->MaxTextureSize();
  // A driver with a larger limit would not refuse these widths. The software renderer's checks
  // above have run by then.
  if (limit.w > 70000) GTEST_SKIP() << "this OpenGL driver holds textures of " << limit.w << " pixels";
  // The list may still hold pictures from the first half, so the refusals are checked against this
  // count and not against 0.
  const int textures = frame->Textures().Count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reports().clear();
    Press(pictures.Path(file(c)));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "action_tests|Cannot load " + file(c) + ": the picture is " + size(c) +
                                " pixels; the largest this program draws is " + std::to_string(limit.w) + " x " +
                                std::to_string(limit.h) + ".");
  }
  EXPECT_EQ(frame->Textures().Count(), textures);
}

TEST_F(ActionTest, APictureSdlRefusesIsReportedWithSdlsText) {
  sdl::seam::TSdlSeam seam;
  seam.FailOnce(sdl::seam::Call::CreateTextureFromSurface, "Texture dimensions are limited to 16384x16384");
  Press(pictures.Stripes("red.png", {Qt::red}));
  seam.Reset();
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "action_tests|Texture dimensions are limited to 16384x16384.");
  EXPECT_EQ(frame->Textures().Count(), 0);
}

TEST_F(ActionTest, ExceptionsInFrameEventsAreReportedAndTheProgramGoesOn) {
  int ticks = 0;
  frame->OnTimer = [&](tk::TObject*) {
    ++ticks;
    // Only the first tick throws; reaching five shows that the timer goes on afterwards, and the
    // single report that later ticks add none.
    if (ticks == 1) throw std::runtime_error("the tick broke");
  };
  frame->SetFramerate(100);
  frame->SetActive(true);
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 5; }));
  // Stopped before the reports are counted and cleared, so no tick runs into the second half.
  frame->SetActive(false);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "action_tests|the tick broke.");

  Reports().clear();
  frame->OnAvailable = [](tk::TObject*) { throw std::runtime_error("not available after all"); };
  frame->RecreateWnd();
  frame->update();
  ASSERT_TRUE(WaitUntil([] { return !Reports().empty(); }));
  EXPECT_EQ(Reports()[0], "action_tests|not available after all.");
  Press(pictures.Stripes("after.png", {Qt::blue}));
  EXPECT_EQ(FrameAt(0.5, 0.5), 0x0000ffu);
}

}  // namespace
