// Pictures whose headers declare enormous sizes, chosen through the real form: each is refused
// with its reason before any pixel memory is allocated, and nothing is added to the frame.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fstream>

#include "support/main_form_fixture.h"
#include "support/pictures.h"
#include "support/png_files.h"

using testsupport::PngSpec;
using testsupport::Reports;
using testsupport::WritePng;

namespace {

// Peak resident memory of this process since the last reset, in KiB.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class HostilePictureTest : public testsupport::MainFormTest {
 protected:
  // Chooses the file through the button; returns the report (no full stop follows a closing
  // parenthesis), checking that nothing was added
  // and that the peak memory grew by less than 64 MiB.
  std::string Refusal(const std::string& path) {
    Reports().clear();
    ResetPeak();
    const long before = PeakKiB();
    QElapsedTimer clock;
    clock.start();
    Press(path);
    const long grown = PeakKiB() - before;
    EXPECT_LT(grown, 64 * 1024) << path << ": peak memory grew by " << grown << " KiB";
    EXPECT_EQ(frame->Textures().Count(), 0) << path;
    EXPECT_EQ(Reports().size(), 1u) << path;
    std::printf("  %s: refused after %lld ms, peak memory +%ld KiB\n", QFileInfo(QString::fromStdString(path)).fileName().toUtf8().constData(),
                static_cast<long long>(clock.elapsed()), grown);
    return Reports().empty() ? "" : Reports()[0];
  }
  testsupport::PictureFolder pictures;
};

TEST_F(HostilePictureTest, SharedHostileHeadersAreRefusedWithTheirReason) {
  const std::string folder = testsupport::SharedTestData("hostile");
  if (folder.empty()) GTEST_SKIP() << "the shared test pictures are not here";
  const std::pair<const char*, const char*> table[] = {
      {"png-header-68640x16842.png", "the picture is 68640 x 16842 pixels; the largest this program draws has 268435456 pixels (16384 x 16384)"},
      {"png-header-30000x30000.png", "the picture is 30000 x 30000 pixels; the largest this program draws has 268435456 pixels (16384 x 16384)"},
      {"xcf-header-218765834x13.xcf", "the file is not a PNG picture; this program reads PNG pictures only."},
      {"bmp-header-20000x20000.bmp", "the file is not a PNG picture; this program reads PNG pictures only."},
      {"ppm-header-20000x20000.ppm", "the file is not a PNG picture; this program reads PNG pictures only."},
  };
  for (const auto& [name, reason] : table)
    EXPECT_EQ(Refusal(folder + "/" + name), std::string("hostile_picture_tests|Cannot load ") + name + ": " + reason);
}

TEST_F(HostilePictureTest, HugeHeadersOfEveryColourTypeAreRefusedAsTooLarge) {
  for (const std::uint8_t colourType : {0, 2, 3, 4, 6}) {
    const std::string name = "huge-type-" + std::to_string(colourType) + ".png";
    const std::uint8_t depth = colourType == 0 || colourType == 3 ? 1 : 8;
    const std::string path = WritePng(pictures.Path(name), {.width = 60000, .height = 60000, .bitDepth = depth,
                                                            .colourType = colourType, .rowsWritten = 1});
    EXPECT_EQ(Refusal(path), "hostile_picture_tests|Cannot load " + name +
                                 ": the picture is 60000 x 60000 pixels; the largest this program draws has 268435456 pixels "
                                 "(16384 x 16384)");
  }
}

TEST_F(HostilePictureTest, AtTheBudgetsEdge) {
  // Just over: one column too many.
  const std::string over = WritePng(pictures.Path("over.png"), {.width = 16385, .height = 16384, .rowsWritten = 1});
  EXPECT_EQ(Refusal(over), "hostile_picture_tests|Cannot load over.png: the picture is 16385 x 16384 pixels; the largest "
                           "this program draws has 268435456 pixels (16384 x 16384)");
  // Just under, with one row of data: damaged, since that data cannot hold the pixels declared.
  const std::string under = WritePng(pictures.Path("under.png"), {.width = 16384, .height = 16384, .bitDepth = 8, .rowsWritten = 1});
  const std::string reason = Refusal(under);
  EXPECT_EQ(reason.rfind("hostile_picture_tests|Cannot load under.png: PNG file is damaged: its image data of ", 0), 0u) << reason;
  EXPECT_NE(reason.find("bytes cannot hold the 16384 x 16384 pixels its header declares."), std::string::npos) << reason;
}

TEST_F(HostilePictureTest, AHugeButValidPictureIsRefusedAsTooLargeNotDamaged) {
  const std::string path = WritePng(pictures.Path("valid 30000 x 30000.png"), {.width = 30000, .height = 30000});
  EXPECT_EQ(Refusal(path), "hostile_picture_tests|Cannot load valid 30000 x 30000.png: the picture is 30000 x 30000 pixels; "
                           "the largest this program draws has 268435456 pixels (16384 x 16384)");
}

TEST_F(HostilePictureTest, DevicesAndPipesAreRefusedAtOnce) {
  EXPECT_EQ(Refusal("/dev/zero"), "hostile_picture_tests|Cannot load zero: Couldn't read /dev/zero: not a regular file (a device, pipe or socket)");
  const std::string pipe = pictures.Path("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(Refusal(pipe), "hostile_picture_tests|Cannot load pipe.png: Couldn't read " + pipe + ": not a regular file (a device, pipe or socket)");
}

}  // namespace
