// The control must never take its host program down: re-creation under load, reports that do
// not stack up, huge pictures, and closing a busy program.
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <fstream>
#include <set>

#include "Unit1.h"
#include "support/frame_fixture.h"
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
    const int before = available;
    frame->setParent(change % 2 ? form.get() : &other);
    frame->show();
    frame->SetFramerate(100);  // the teardown stopped the timer; start it again on the new window
    frame->SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return available > before; })) << "re-creation " << change;
    ProcessEventsFor(2ms);
  }
  EXPECT_EQ(available, 201);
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

TEST(BadPictures, AHugePictureWithinTheBudgetIsDrawnAndTheProgramGoesOn) {
  testsupport::PictureFolder pictures;
  const std::string huge = testsupport::WritePng(pictures.Path("huge 16000 × 16000.png"), {.width = 16000, .height = 16000});
  Reports().clear();
  TForm1 form;
  form.show();
  ASSERT_TRUE(WaitUntil([&] { return form.SdlFrame1->Available(); }));
  AnswerNextFileDialog(huge);
  form.Button1->click();
  ASSERT_TRUE(WaitUntil([&] { return !form.Loading(); }, std::chrono::seconds(120)));
  EXPECT_TRUE(Reports().empty()) << Reports().front();
  EXPECT_EQ(form.SdlFrame1->Textures().Count(), 1);
  EXPECT_EQ(FrameTest::ReadBack(form.SdlFrame1)(10, 10), 0xffffffu);
  AnswerNextFileDialog(pictures.Stripes("after.png", {Qt::blue}));
  form.Button1->click();
  ASSERT_TRUE(WaitUntil([&] { return !form.Loading(); }));
  EXPECT_EQ(FrameTest::ReadBack(form.SdlFrame1)(10, 10), 0x0000ffu);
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
