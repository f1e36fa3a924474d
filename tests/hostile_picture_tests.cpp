// Pictures whose headers declare enormous sizes, files that change while they are read, and reads
// the system fails, chosen through the real form: each is refused with its reason, before any
// pixel memory is allocated where the size is the reason, and nothing is added to the frame.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h>
#include <fstream>
#include <thread>

#include "picture/picture_hook.h"
#include "support/byte_sources.h"
#include "support/hostile_png_files.h"
#include "support/main_form_fixture.h"
#include "support/peak_memory.h"
#include "support/pictures.h"
#include "support/png_files.h"

using testsupport::PngSpec;
using testsupport::Reports;
using testsupport::WritePng;

namespace {

class HostilePictureTest : public testsupport::MainFormTest {
 protected:
  // Chooses the file through the button; returns the report (no full stop follows a closing
  // parenthesis), checking that nothing was added
  // and that the peak memory grew by less than 64 MiB.
  std::string Refusal(const std::string& path) {
    const int textures = frame->Textures().Count();
    Measured(path, "refused");
    EXPECT_EQ(frame->Textures().Count(), textures) << path;
    EXPECT_EQ(Reports().size(), 1u) << path;
    return Reports().empty() ? "" : Reports()[0];
  }
  // Chooses the file through the button and checks that its one black pixel covers the frame,
  // with nothing reported and the peak memory grown by less than 64 MiB.
  void ExpectDrawn(const std::string& path) {
    frame->FillColor({0, 255, 0, 0}, 255);
    const int textures = frame->Textures().Count();
    Measured(path, "drawn");
    EXPECT_TRUE(Reports().empty()) << path << ": " << Reports().front();
    EXPECT_EQ(frame->Textures().Count(), textures + 1) << path;
    EXPECT_EQ(FrameAt(0.5, 0.5), 0u) << path;
  }
  void Measured(const std::string& path, const char* outcome) {
    Reports().clear();
    testsupport::ResetPeakMemory();
    const long before = testsupport::PeakMemoryKiB();
    QElapsedTimer clock;
    clock.start();
    Press(path);
    const long grown = testsupport::PeakMemoryKiB() - before;
    EXPECT_LT(grown, 64 * 1024) << path << ": peak memory grew by " << grown << " KiB";
    std::printf("  %s: %s after %lld ms, peak memory +%ld KiB\n", QFileInfo(QString::fromStdString(path)).fileName().toUtf8().constData(),
                outcome, static_cast<long long>(clock.elapsed()), grown);
  }
  testsupport::PictureFolder pictures;
};

TEST_F(HostilePictureTest, HostileHeadersAreRefusedWithTheirReason) {
  const std::string folder = testsupport::TestData("hostile");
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

// Files that pass the chunk walk and the pixel budget and attack the decoder with what is not
// pixels: the text, palette suggestions and other ancillary chunks are passed over unread,
// however many, so the picture draws at once in little memory; the chunks the decoder is shown
// (empty image data ones too) are refused past their number, with a text that says so and does
// not call the file damaged.
TEST_F(HostilePictureTest, ChunksThatAreNotPixelsCostNeitherTimeNorMemory) {
  namespace hostile = testsupport::hostile;
  ExpectDrawn(hostile::ManyCompressedTexts(pictures.Path("998 zTXt.png"), 998, 8388000));
  ExpectDrawn(hostile::OneBigText(pictures.Path("700 MB tEXt.png"), 700'000'000));
  ExpectDrawn(hostile::OneBigPaletteSuggestion(pictures.Path("300 MB sPLT.png"), 300'000'000));
  const auto many = [&](const std::string& name, const std::string& chunk, int count) {
    hostile::PictureFile file(pictures.Path(name));
    for (int i = 0; i < count; ++i) file.Out() << chunk;
    return file.Finish();
  };
  ExpectDrawn(many("200000 tEXt.png", hostile::Chunk("tEXt", std::string("a\0b", 3)), 200'000));
  ExpectDrawn(many("100000 sBIT.png", hostile::Chunk("sBIT", "\x08"), 100'000));
  ExpectDrawn(hostile::ManyEmptyDataChunks(pictures.Path("1025 empty IDAT.png"), 1025));
  const std::string empty = hostile::ManyEmptyDataChunks(pictures.Path("empty IDAT.png"), 25'000'000);
  const auto size = static_cast<std::uint64_t>(QFileInfo(QString::fromStdString(empty)).size());
  EXPECT_EQ(Refusal(empty), "hostile_picture_tests|Cannot load empty IDAT.png: the PNG file has more than " +
                                std::to_string(4096 + 2 + size / 4096) +
                                " chunks of picture data (IDAT and the like), more than this program reads for a picture "
                                "of 1 x 1 pixels in " + std::to_string(size) + " bytes.");
}

// A picture of 2000 x 2000 pixels whose image data (12 KB) is followed by a text chunk of 48 MB,
// written as a hole, before IEND: a file large enough to be rewritten into millions of chunks.
std::string PictureWithLongText(const std::string& path) {
  WritePng(path, {.width = 2000, .height = 2000, .bitDepth = 8, .colourType = 2});
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 12));  // all but IEND
  testsupport::hostile::SparseChunk(out, "tEXt", std::string("Comment\0", 8), 48u << 20);
  out << testsupport::hostile::Chunk("IEND", "");
  return path;
}

// The file rewritten in place (the same file, size and header) into empty IDAT chunks up to its end.
void RewriteIntoEmptyImageData(const char* file) {
  namespace hostile = testsupport::hostile;
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  std::string head(33, '\0');  // signature and IHDR
  io.read(head.data(), 33);
  io.seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(io.tellg());
  io.seekp(0);
  io << head << hostile::Chunk("tEXt", std::string((size - 33 - 12) % 12, 'a'));  // the bytes that are not a whole chunk
  std::string block;
  for (int i = 0; i < 8192; ++i) block += hostile::Chunk("IDAT", "");
  for (std::size_t left = (size - 33 - 12) / 12 - 1; left > 0;) {
    const std::size_t chunks = std::min<std::size_t>(left, 8192);
    io.write(block.data(), static_cast<std::streamsize>(chunks * 12));
    left -= chunks;
  }
  io << hostile::Chunk("IEND", "");
}

// A file rewritten in place after its check is refused as changed, whatever it became: shorter,
// without its end, declaring a picture far past the budget (nothing is allocated for that), or
// millions of empty chunks (stopped at the first chunk more than the check counted, where decoding
// them would take seconds).
TEST_F(HostilePictureTest, AFileThatChangesBetweenTheCheckAndTheDecodeIsRefused) {
  struct Case {
    const char* change;
    sdl::seam::TBetweenCheckAndDecode rewrite;
  };
  const Case cases[] = {
      {"cut to 1000 bytes", [](const char* file) { ::truncate(file, 1000); }},
      {"cut to nothing", [](const char* file) { ::truncate(file, 0); }},
      {"rewritten without IEND",
       [](const char* file) {
         struct stat info {};
         ::stat(file, &info);
         ::truncate(file, info.st_size - 12);
       }},
      {"rewritten to declare 16384 x 60000 pixels",
       [](const char* file) { WritePng(file, {.width = 16384, .height = 60000, .bitDepth = 8, .colourType = 6, .rowsWritten = 1}); }},
      {"rewritten into empty IDAT chunks", RewriteIntoEmptyImageData},
      // The same size and chunks, other image data: what the decoder meets looks damaged.
      {"rewritten in place with other image data",
       [](const char* file) {
         std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(33 + 8 + 100);
         io << "other bytes";
       }},
  };
  for (const Case& c : cases) {
    const std::string path = PictureWithLongText(pictures.Path("changing.png"));
    // Written an hour ago, so that the rewrite shows in the time of modification, whose steps
    // are as coarse as the system's clock ticks.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    sdl::seam::SetBetweenCheckAndDecode(c.rewrite);
    const std::string report = Refusal(path);
    sdl::seam::SetBetweenCheckAndDecode(nullptr);
    EXPECT_EQ(report, "hostile_picture_tests|Cannot load changing.png: the file changed while it was being read.") << c.change;
  }
}

// A read the system fails is reported with the system's reason, wherever it fails: the
// signature, a chunk header during the check, the image data during the decode.
TEST_F(HostilePictureTest, AReadTheSystemFailsIsReportedWithTheSystemsReason) {
  // The signature, IHDR, one IDAT chunk from byte 33 on, IEND in the last 12 bytes.
  const std::string path = WritePng(pictures.Path("failing.png"), {.width = 2000, .height = 2000, .bitDepth = 8, .colourType = 2});
  const std::uint64_t size = QFileInfo(QString::fromStdString(path)).size();
  struct Case {
    const char* where;
    std::uint64_t from, to;
    int error;
    const char* reason;
  };
  const Case cases[] = {
      {"the signature", 0, 8, EIO, "Input/output error"},
      {"the header of the IDAT chunk", 33, 41, ENXIO, "No such device or address"},
      {"the image data", size / 2, size / 2 + 1, ESTALE, "Stale file handle"},
  };
  for (const Case& c : cases) {
    const testsupport::FileSourceHook failing([&](std::unique_ptr<sdl::TByteSource> file) {
      return std::make_unique<testsupport::FailingSource>(std::move(file), c.from, c.to, c.error);
    });
    EXPECT_EQ(Refusal(path), "hostile_picture_tests|Cannot load failing.png: Couldn't read " + path + ": " + c.reason + ".")
        << c.where;
  }
}

// A writer waiting on a pipe goes on waiting: the loader refuses the pipe without opening it.
TEST_F(HostilePictureTest, APipeWithAWaitingWriterIsRefusedWithoutReleasingIt) {
  const std::string pipe = pictures.Path("waiting.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  QProcess writer;
  writer.start("sh", {"-c", QString("printf first > '%1'").arg(QString::fromStdString(pipe))});
  ASSERT_TRUE(writer.waitForStarted());
  // The shell is blocked opening the pipe for writing.
  const std::string syscall = "/proc/" + std::to_string(writer.processId()) + "/syscall";
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    std::ifstream in(syscall);
    long number = -1;
    return (in >> number) && number == SYS_openat;
  }));
  EXPECT_EQ(Refusal(pipe), "hostile_picture_tests|Cannot load waiting.png: Couldn't read " + pipe +
                               ": not a regular file (a device, pipe or socket)");
  // Had the loader opened and closed the pipe, the writer would have been released and killed
  // by the broken pipe; still waiting, it writes to the first reader.
  const int reader = ::open(pipe.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_STREQ(got, "first");
  ::close(reader);
  EXPECT_TRUE(writer.waitForFinished());
  EXPECT_EQ(writer.exitCode(), 0);
}

// Files of /proc and /sys are made as they are read: the size the system reports for them is not
// what they hold (0 for /proc, a page for /sys), and the report says so.
TEST_F(HostilePictureTest, AFileWhoseReportedSizeIsNotWhatItHoldsIsSaidToBeSo) {
  const std::string notTheFiles = "the size the system reports for it (%1 bytes) is not the file's (a file the system "
                                  "makes as it is read, as in /proc and /sys)";
  struct Case {
    const char* path;
    const char* name;
    const char* size;
  };
  for (const Case& c : {Case{"/proc/self/status", "status", "0"}, Case{"/sys/devices/system/cpu/online", "online", "4096"}}) {
    if (!QFile::exists(c.path)) continue;
    EXPECT_EQ(Refusal(c.path), std::string("hostile_picture_tests|Cannot load ") + c.name + ": Couldn't read " + c.path + ": " +
                                   QString::fromStdString(notTheFiles).arg(c.size).toStdString())
        << c.path;
  }
}

TEST_F(HostilePictureTest, DevicesAndPipesAreRefusedAtOnce) {
  EXPECT_EQ(Refusal("/dev/zero"), "hostile_picture_tests|Cannot load zero: Couldn't read /dev/zero: not a regular file (a device, pipe or socket)");
  const std::string pipe = pictures.Path("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(Refusal(pipe), "hostile_picture_tests|Cannot load pipe.png: Couldn't read " + pipe + ": not a regular file (a device, pipe or socket)");
}

}  // namespace
