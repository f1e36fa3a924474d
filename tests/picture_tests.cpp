// Real PNG files made elsewhere (tests/data) through the real action: every valid kind draws with
// the right pixels, every damaged file is reported and nothing of it is drawn.
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <optional>

#include "Unit1.h"
#include "support/main_form_fixture.h"
#include "support/pictures.h"
#include "support/png_files.h"
#include "toolkit/debug_output.h"

using namespace std::chrono_literals;
using testsupport::AnswerNextFileDialog;
using testsupport::ProcessEventsFor;
using testsupport::Reports;
using testsupport::TestData;
using testsupport::WaitUntil;

namespace {

QStringList PngsIn(const std::string& folder) {
  return QDir(QString::fromStdString(folder)).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

using PictureTest = testsupport::MainFormTest;

// Qt's reader is the independent decode, drawn over black. It misreads 16-bit truecolour
// pictures that carry a transparent colour (tRNS), so those are read without that chunk and the
// format's rule (a pixel of exactly that 16-bit colour is transparent) is applied here.
QImage IndependentDecode(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  const qsizetype at = bytes.indexOf("tRNS");
  const bool colourKey16 = bytes.size() > 25 && bytes[24] == 16 && bytes[25] == 2 && at >= 4 &&
                           bytes.mid(at - 4, 4) == QByteArray("\0\0\0\x06", 4);
  if (!colourKey16) return QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);

  const auto word = [&](qsizetype i) {
    return static_cast<quint16>((static_cast<quint8>(bytes[at + 4 + i]) << 8) | static_cast<quint8>(bytes[at + 5 + i]));
  };
  const QRgba64 key = QRgba64::fromRgba64(word(0), word(2), word(4), 0xffff);
  bytes.remove(at - 4, 4 + 4 + 6 + 4);  // length, type, data, checksum
  QImage image = QImage::fromData(bytes).convertToFormat(QImage::Format_RGBA64);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgba64() == key) image.setPixelColor(x, y, QColor(0, 0, 0, 0));
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int ChannelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST_F(PictureTest, EveryValidPngKindDrawsLikeAnIndependentDecoder) {
  const std::string folder = TestData("pngsuite");
  const QStringList files = PngsIn(folder);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    const std::string path = folder + "/" + name.toStdString();
    const QImage expected = IndependentDecode(QString::fromStdString(path));
    ASSERT_FALSE(expected.isNull()) << path;
    const int before = frame->Textures().Count();
    frame->FillColor({0, 0, 0, 0}, 255);
    Press(path);
    ASSERT_TRUE(Reports().empty()) << name.toStdString() << ": " << Reports().front();
    ASSERT_EQ(frame->Textures().Count(), before + 1) << name.toStdString();

    const auto drawn = testsupport::FrameTest::ReadBack(frame);
    int worst = 0;
    std::string where;
    for (int sy = 0; sy < expected.height(); ++sy) {
      for (int sx = 0; sx < expected.width(); ++sx) {
        // The middle of the frame pixel that shows source pixel (sx, sy).
        const int dx = static_cast<int>((sx + 0.5) * frame->width() / expected.width());
        const int dy = static_cast<int>((sy + 0.5) * frame->height() / expected.height());
        const int distance = ChannelDistance(drawn(dx, dy), expected.pixel(sx, sy));
        if (distance > worst) {
          worst = distance;
          where = "source pixel (" + std::to_string(sx) + "," + std::to_string(sy) + "): drawn " +
                  QString::number(drawn(dx, dy), 16).toStdString() + ", expected " +
                  QString::number(expected.pixel(sx, sy) & 0xffffffu, 16).toStdString();
        }
      }
    }
    EXPECT_LE(worst, 2) << name.toStdString() << " differs from the independent decode at " << where;
  }
}

TEST_F(PictureTest, EveryDamagedPngIsReportedAndNothingIsDrawn) {
  const std::string folder = TestData("png-damaged");
  const QStringList files = PngsIn(folder);
  ASSERT_FALSE(files.isEmpty());
  frame->FillColor({0, 255, 0, 0}, 255);
  for (const QString& name : files) {
    Reports().clear();
    Press(folder + "/" + name.toStdString());
    ASSERT_EQ(Reports().size(), 1u) << name.toStdString();
    EXPECT_EQ(Reports()[0].rfind("picture_tests|Cannot load " + name.toStdString() + ": ", 0), 0u) << Reports()[0];
    EXPECT_EQ(frame->Textures().Count(), 0) << name.toStdString();
  }
  EXPECT_EQ(testsupport::FrameTest::ReadBack(frame)(10, 10), 0x00ff00u) << "nothing was drawn";
}

// A long animation draws its default picture, as Qt's reader and other viewers draw it: the
// chunks of its other frames are passed over, however many there are.
TEST_F(PictureTest, ALongAnimationDrawsItsDefaultPicture) {
  testsupport::PictureFolder pictures;
  const std::string path = testsupport::WriteAnimatedPng(pictures.Path("animation.png"), 3000, 320, 240, 0xff0000, 0x0000ff);
  Press(path);
  ASSERT_TRUE(Reports().empty()) << Reports().front();
  EXPECT_EQ(frame->Textures().Count(), 1);
  EXPECT_EQ(FrameAt(0.5, 0.5), 0xff0000u);
  EXPECT_EQ(QImage(QString::fromStdString(path)).pixel(10, 10) & 0xffffffu, 0xff0000u) << "Qt's reader draws the same";
}

// Complete pixels followed by a cut or damaged end are drawn, with a debug line that says what is
// wrong (Qt's reader draws the first of these too); pixels that are not complete are refused.
TEST_F(PictureTest, CompletePixelsBeforeADamagedEndAreDrawnWithADebugLine) {
  testsupport::PictureFolder pictures;
  QByteArray png;
  {
    QFile file(QString::fromStdString(pictures.Stripes("whole.png", {Qt::red, Qt::blue})));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    png = file.readAll();
  }
  const qsizetype size = png.size();
  QByteArray wrongChecksum = png;
  wrongChecksum[size - 1] = static_cast<char>(wrongChecksum[size - 1] ^ 1);
  const QByteArray pastTheEnd = png.left(size - 12) + QByteArray("\0\0\x03\xe8tEXt", 8) + QByteArray(10, 'a');
  struct Case {
    const char* name;
    QByteArray bytes;
    std::string damage;  // empty: refused
  };
  const Case cases[] = {
      {"IEND's checksum cut off.png", png.left(size - 4), "PNG file ends inside a chunk header"},
      {"no IEND.png", png.left(size - 12), "PNG file ends before its IEND chunk"},
      {"a chunk past the end.png", pastTheEnd, "PNG chunk tEXt declares 1000 bytes but only 10 remain in the file"},
      {"IEND's checksum wrong.png", wrongChecksum, "PNG file is damaged: IEND: CRC error"},
      {"the image data cut.png", png.left(size - 16), ""},
  };
  for (const Case& c : cases) {
    QFile file(QString::fromStdString(pictures.Path(c.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    const int before = frame->Textures().Count();
    frame->FillColor({0, 255, 0, 0}, 255);
    Reports().clear();
    tk::DebugCapture debug;
    Press(pictures.Path(c.name));
    if (c.damage.empty()) {
      EXPECT_EQ(Reports().size(), 1u) << c.name;
      EXPECT_EQ(frame->Textures().Count(), before) << c.name;
      continue;
    }
    EXPECT_TRUE(Reports().empty()) << c.name << ": " << Reports().front();
    EXPECT_EQ(frame->Textures().Count(), before + 1) << c.name;
    EXPECT_EQ(FrameAt(0.25, 0.5), 0xff0000u) << c.name;
    EXPECT_EQ(FrameAt(0.75, 0.5), 0x0000ffu) << c.name;
    EXPECT_TRUE(debug.Contains(std::string(c.name) + " is drawn, though the file is damaged after its pixels: " + c.damage + "\n"))
        << c.name << ": " << debug.Text();
  }
}

}  // namespace
