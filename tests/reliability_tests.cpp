// The control must never take its host program down: re-creation under load, reports that do
// not stack up, huge pictures, and closing a busy program.
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "Unit1.h"
#include "support/byte_sources.h"
#include "support/frame_fixture.h"
#include "support/peak_memory.h"
#include "support/pictures.h"
#include "support/png_files.h"
#include "support/program_process.h"
#include "toolkit/debug_output.h"
#include "x11_probe.h"

using namespace std::chrono_literals;
using testsupport::AnswerNextFileDialog;
using testsupport::FrameTest;
using testsupport::ProcessEventsFor;
using testsupport::Reports;
using testsupport::WaitUntil;

namespace {

TEST_F(FrameTest, TwoHundredParentChangesWhileTheTimerDrawsThenDestroyWhileItRuns) {
  QWidget other;
  other.resize(300, 200);
  other.show();
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  frame->OnTimer = [&](tk::TObject*) {
    ++ticks;
    frame->FillColor({0, 0, 80, 0}, 255);
    frame->DrawBox(TRect{10, 10, 40, 40}, {255, 200, 0, 0}, 255);
    frame->Flip();
  };
  ASSERT_TRUE(ShowAndPaint(frame));
  for (int change = 0; change < 200; ++change) {
    frame->SetFramerate(100);
    frame->SetActive(true);
    const int before = ticks;
    frame->setParent(change % 2 ? form.get() : &other);
    frame->show();
    ASSERT_TRUE(WaitUntil([&] { return ticks > before; })) << "change " << change;
    ProcessEventsFor(2ms);
  }
  EXPECT_EQ(available, 1) << "the window and its renderer are kept";
  ProcessEventsFor(100ms);
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(frame->TimerEnabled());
  delete frame;  // with the timer running
  ProcessEventsFor(50ms);
  EXPECT_EQ(NewXErrors(), 0);
  EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(FrameTest, WhileAReportShowsFurtherExceptionsGoToTheDebugOutput) {
  // The real modal report box, closed here by the test.
  const auto recording = tk::Application->SetReport(tk::TApplication::DefaultReport());
  tk::DebugCapture debug;
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  int thrown = 0;
  frame->OnTimer = [&](tk::TObject*) { throw std::runtime_error("tick " + std::to_string(++thrown)); };

  std::vector<std::string> shown;
  QPointer<QMessageBox> current;  // boxes come and go at the same address: a guard tells them apart
  QTimer closer;
  QElapsedTimer openFor;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (current != box) {
      current = box;
      shown.push_back(box->text().toStdString());
      openFor.start();
    }
    if (openFor.elapsed() < 300) return;  // stays open while ticks keep failing
    if (shown.size() == 2) frame->SetActive(false);
    box->button(QMessageBox::Ok)->click();
  });
  closer.start(5);
  frame->SetFramerate(100);
  frame->SetActive(true);
  const bool done = WaitUntil([&] { return !frame->Active() && !QApplication::activeModalWidget(); }, 10s);
  tk::Application->SetReport(recording);
  ASSERT_TRUE(done) << shown.size() << " boxes, " << thrown << " exceptions";

  ASSERT_EQ(shown.size(), 2u) << "one box at a time; reporting resumes once it closes";
  EXPECT_GT(thrown, 20) << "the timer kept ticking while the box showed";
  for (int tick = 1; tick <= thrown; ++tick) {
    const std::string text = "tick " + std::to_string(tick) + ".";
    const bool inBox = std::find(shown.begin(), shown.end(), text) != shown.end();
    EXPECT_NE(inBox, debug.Contains(text + "\n")) << text << " must be reported exactly once";
  }
}

// The largest picture allowed is drawn, the program's memory growing by the picture's pixels once
// (the frame takes the loaded pixels as its texture), and the program goes on.
TEST(BadPictures, AHugePictureWithinTheBudgetIsDrawnHeldOnceAndTheProgramGoesOn) {
  testsupport::PictureFolder pictures;
  const std::string huge = testsupport::WritePng(pictures.Path("huge 16384 × 16384.png"), {.width = 16384, .height = 16384});
  Reports().clear();
  TForm1 form;
  form.show();
  ASSERT_TRUE(WaitUntil([&] { return form.SdlFrame1->Available(); }));
  AnswerNextFileDialog(huge);
  testsupport::ResetPeakMemory();
  const long before = testsupport::PeakMemoryKiB();
  form.Button1->click();
  ASSERT_TRUE(WaitUntil([&] { return !form.Loading(); }, std::chrono::seconds(120)));
  const long grown = testsupport::PeakMemoryKiB() - before;
  std::printf("  peak memory +%ld MiB\n", grown / 1024);
#ifndef SDLFRAME_SANITIZE  // AddressSanitizer's shadow of the pixels comes on top
  EXPECT_LE(grown, 16384L * 16384 * 4 / 1024 + 64 * 1024) << "KiB: the pixels once, and 64 MiB";
#endif
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  EXPECT_EQ(form.SdlFrame1->Textures().Count(), 1);
  EXPECT_EQ(FrameTest::ReadBack(form.SdlFrame1)(10, 10), 0xffffffu);
  AnswerNextFileDialog(pictures.Stripes("after.png", {Qt::blue}));
  form.Button1->click();
  ASSERT_TRUE(WaitUntil([&] { return !form.Loading(); }));
  EXPECT_EQ(FrameTest::ReadBack(form.SdlFrame1)(10, 10), 0x0000ffu);
}

// A read that waits (a stalled network or FUSE file system) does not hold the form: it is destroyed
// while the read still waits. Let go afterwards, the load's thread ends on its own, touching
// nothing of the form that is gone.
TEST(BadPictures, AFormWhoseLoadWaitsInAReadIsDestroyedWithoutWaitingForIt) {
  testsupport::PictureFolder pictures;
  const std::string picture = testsupport::WritePng(pictures.Path("stalled.png"), {.width = 2000, .height = 2000, .bitDepth = 8});
  const auto gate = std::make_shared<testsupport::ReadGate>();
  const testsupport::FileSourceHook stalled([&](std::unique_ptr<sdl::TByteSource> file) {
    return std::make_unique<testsupport::BlockingSource>(std::move(file), 1024, gate);
  });
  Reports().clear();
  auto form = std::make_unique<TForm1>();
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return form->SdlFrame1->Available(); }));
  AnswerNextFileDialog(picture);
  form->Button1->click();
  ASSERT_TRUE(WaitUntil([&] { return gate->Waiting() == 1; }));
  // Should the form wait for the read after all, this lets it go on, and the read is seen not to wait.
  std::thread rescue([gate] { gate->OpenAfter(std::chrono::seconds(20)); });
  form.reset();
  EXPECT_EQ(gate->Waiting(), 1) << "the form is gone while the read still waits";
  gate->Open();
  EXPECT_TRUE(WaitUntil([&] { return gate->Sources() == 0; })) << "the load's thread is done with the file";
  ProcessEventsFor(50ms);  // whatever it handed to the form that is gone
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  rescue.join();
}

// The same through the program: closing its window ends it, cleanly, while a read still waits
// and never returns.
TEST(BusyProgram, ClosingWhileAPictureFileIsStalledEndsTheProgram) {
  testsupport::PictureFolder pictures;
  const std::string picture = testsupport::WritePng(pictures.Path("stalled.png"), {.width = 2000, .height = 2000, .bitDepth = 8});
  testsupport::ProgramProcess program(STALLED_PROJECT_PATH);
  xprobe::Display& display = program.display;
  ASSERT_TRUE(program.window.has_value());
  ASSERT_TRUE(xprobe::PressUntilWindowOpens(display, *program.window, "b", "Open")) << "Alt+B opens the file dialog";
  xprobe::TypeIntoDialog(display, picture);
  ASSERT_TRUE(program.process.waitForReadyRead(20000));
  EXPECT_EQ(program.process.readAllStandardOutput().toStdString(), "stalled\n");
  program.CloseAndExpectCleanExit();
}

TEST(BusyProgram, ClosingWhileTheTimerRunsRightAfterAPictureEndsCleanly) {
  testsupport::PictureFolder pictures;
  const std::string picture = pictures.Stripes("green.png", {Qt::green});
  testsupport::ProgramProcess program(BUSY_PROJECT_PATH);
  xprobe::Display& display = program.display;
  const auto window = program.window;
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(xprobe::PressUntilWindowOpens(display, *window, "b", "Open")) << "Alt+B opens the file dialog";
  xprobe::TypeIntoDialog(display, picture);
  bool drawn = false;
  for (int attempt = 0; attempt < 200 && !drawn; ++attempt) {
    drawn = (display.Grab(*window).pixel(5, 5) & 0xffffffu) == 0x00ff00u;
    if (!drawn) QThread::msleep(50);
  }
  EXPECT_TRUE(drawn);
  program.CloseAndExpectCleanExit();
}

}  // namespace
