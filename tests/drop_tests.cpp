// Files and text dragged from another program and dropped on a frame: SDL code hosted on it gets
// SDL's drop events while it has them enabled, and the drag is refused otherwise; Project1's form
// loads a dropped picture as its button does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <SDL.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/drag_and_drop.h"
#include "support/frame_fixture.h"
#include "support/main_form_fixture.h"
#include "support/pictures.h"
#include "x11_probe.h"

namespace {

using testsupport::DragAndDrop;
using testsupport::Offered;
using testsupport::Reports;
using testsupport::WaitUntil;

// Counts the drag events a widget receives, seen before the widget's own handling.
class DragWatch : public QObject {
 public:
  explicit DragWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool entered = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::DragEnter) entered = true;
    return false;
  }
};

class DropTest : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(TSdlFrame::rtSoftware, 160, 120, 20);
    ASSERT_TRUE(ShowAndPaint(frame));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    FrameTest::TearDown();
  }

  // Drags onto the frame's middle and drops; returns what the source printed.
  std::string DropOnFrame(const QStringList& payload, bool accepted) {
    const xprobe::Geometry at = xprobe::Display().GeometryOf(frame->winId());
    DragWatch watch(frame);
    return DragAndDrop(
        payload, at.x + at.width / 2, at.y + at.height / 2,
        [&](const std::string& printed) { return accepted ? Offered(printed) : watch.entered; },
        [&] { return !accepted || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_DROPCOMPLETE, SDL_DROPCOMPLETE) > 0; });
  }

  // The drop events SDL's queue holds, as "begin", "file PATH", "text TEXT", "complete", each
  // followed by " @N" when it names another window than the frame's.
  std::vector<std::string> DropEvents() {
    SDL_PumpEvents();
    std::vector<std::string> seen;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_DROPFILE, SDL_DROPCOMPLETE) == 1) {
      std::string line = event.type == SDL_DROPBEGIN ? "begin" : event.type == SDL_DROPCOMPLETE ? "complete" : event.type == SDL_DROPFILE ? "file" : "text";
      if (event.drop.file) line += std::string(" ") + event.drop.file;
      if (event.drop.windowID != frame->SdlWindow()) line += " @" + std::to_string(event.drop.windowID);
      SDL_free(event.drop.file);
      seen.push_back(line);
    }
    return seen;
  }

  TSdlFrame* frame = nullptr;
};

TEST_F(DropTest, FilesAndTextReachHostedCodeAsSdlDropEventsOnlyWhileItWantsThem) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QStringList files;
  for (const char* name : {"Grüße.png", "日本.png"}) {
    files << folder.filePath(QString::fromUtf8(name));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(testsupport::TestData("pngsuite/basn2c08.png")), files.back()));
  }
  const std::string first = files[0].toStdString(), second = files[1].toStdString();
  struct Case {
    const char* what;
    std::vector<Uint32> enabled;
    QStringList payload;
    bool accepted;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"files, file drops on", {SDL_DROPFILE}, files, true, {"begin", "file " + first, "file " + second, "complete"}},
      {"text, text drops on", {SDL_DROPTEXT}, {"--text", "first line\nzweite Zeile äö 日本\n"}, true,
       {"begin", "text first line", "text zweite Zeile äö 日本", "complete"}},
      {"files, both on", {SDL_DROPFILE, SDL_DROPTEXT}, files.mid(1), true, {"begin", "file " + second, "complete"}},
      {"files, drops off", {}, files, false, {}},
      // The drag offers the files' URLs as text too.
      {"files, text drops only", {SDL_DROPTEXT}, files, true, {"begin", "text file://" + first, "text file://" + second, "complete"}},
      {"text, file drops only", {SDL_DROPFILE}, {"--text", "some text"}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    for (const Uint32 type : c.enabled) SDL_EventState(type, SDL_ENABLE);
    const std::string printed = DropOnFrame(c.payload, c.accepted);
    EXPECT_NE(printed.find(c.accepted ? "dropped copy" : "dropped none"), std::string::npos) << printed;
    EXPECT_EQ(DropEvents(), c.events);
  }
}

// A file name is bytes: a name that is not UTF-8 (Latin-1 "café", %E9 in the URI a file manager
// writes) or that holds '#' or '?' written as they are reaches hosted code as the file system has
// it, as SDL's own windows decode a text/uri-list, and hosted code opens it; a URI of another host
// and a comment line give no file.
TEST_F(DropTest, DroppedFileNamesAreTheFileSystemsBytesWhichHostedCodeOpens) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QByteArray directory = QFile::encodeName(folder.path());
  struct File {
    std::string name;  // on the file system
    const char* inUri;
  };
  const File files[] = {{"caf\xe9.txt", "caf%E9.txt"}, {"a#b.txt", "a#b.txt"}, {"why?.txt", "why?.txt"}, {"100% sure.txt", "100%25%20sure.txt"}};
  QStringList payload{QStringLiteral("--uri-list"), QStringLiteral("# a comment line"), QStringLiteral("file://elsewhere.invalid/etc/hostname")};
  std::vector<std::string> expected{"begin"};
  for (const File& file : files) {
    const std::string path = directory.toStdString() + "/" + file.name;
    std::ofstream(path, std::ios::binary) << "contents of " << file.inUri;
    payload << QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLocal8Bit(directory), "/")) + "/" + file.inUri;
    expected.push_back("file " + path);
  }
  expected.push_back("complete");
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  const std::string printed = DropOnFrame(payload, true);
  EXPECT_NE(printed.find("dropped copy"), std::string::npos) << printed;
  const std::vector<std::string> events = DropEvents();
  ASSERT_EQ(events, expected);
  for (std::size_t i = 0; i < std::size(files); ++i) {
    SCOPED_TRACE(files[i].inUri);
    std::ifstream opened(events[i + 1].substr(5), std::ios::binary);
    ASSERT_TRUE(opened.is_open());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(opened), {}), std::string("contents of ") + files[i].inUri);
  }
}

// Project1's form turns file drops on when its frame is ready and loads a dropped picture as the
// button does: drawn over the whole frame, a file it cannot load reported with the same words.
class DroppedPictureTest : public testsupport::MainFormTest {
 protected:
  std::string DropOnFrame(const std::string& path) {
    const xprobe::Geometry at = xprobe::Display().GeometryOf(frame->winId());
    const int before = frame->Textures().Count() + static_cast<int>(Reports().size());
    return DragAndDrop({QString::fromStdString(path)}, at.x + at.width / 2, at.y + at.height / 2, Offered, [&] {
      return !form->Loading() && frame->Textures().Count() + static_cast<int>(Reports().size()) > before;
    });
  }
  testsupport::PictureFolder pictures;
};

TEST_F(DroppedPictureTest, APictureDroppedOnTheFrameIsLoadedAndShownAsThroughTheButton) {
  const std::string picture = pictures.Stripes("Streifen-ä.png", {Qt::red, Qt::blue});
  EXPECT_NE(DropOnFrame(picture).find("dropped copy"), std::string::npos);
  ASSERT_TRUE(WaitUntil([&] { return frame->Textures().Count() == 1 && !form->Loading(); }));
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  // What the screen shows: read back from the X server, without a paint in between.
  xprobe::Display display;
  const QImage shown = display.Grab(frame->winId());
  EXPECT_EQ(shown.pixel(2, shown.height() - 2) & 0xffffffu, 0xff0000u);
  EXPECT_EQ(shown.pixel(shown.width() / 2 - 3, 2) & 0xffffffu, 0xff0000u);
  EXPECT_EQ(shown.pixel(shown.width() / 2 + 3, shown.height() - 2) & 0xffffffu, 0x0000ffu);
  EXPECT_EQ(shown.pixel(shown.width() - 2, 2) & 0xffffffu, 0x0000ffu);

  const std::string text = pictures.Path("text.png");
  {
    QFile file(QString::fromStdString(text));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some text\n");
  }
  DropOnFrame(text);
  ASSERT_TRUE(WaitUntil([&] { return !Reports().empty() && !form->Loading(); }));
  ASSERT_EQ(Reports().size(), 1u);
  const std::string dropped = Reports()[0];
  EXPECT_NE(dropped.find("Cannot load text.png: the file is not a PNG picture"), std::string::npos) << dropped;
  Reports().clear();
  Press(text);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], dropped) << "the same report as through the button";
  EXPECT_EQ(frame->Textures().Count(), 1);
}

}  // namespace
