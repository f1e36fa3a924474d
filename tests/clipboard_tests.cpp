// Copy and paste between SDL code hosted on a frame (SDL's own clipboard calls, from OnTimer), the
// program's Qt widgets (the user's keys and clicks through the X server) and another program
// (xclip), on the clipboard and the primary selection. Each call must return within 250 ms: the
// bound tells a freeze (SDL waited a second, the toolkit 15) from an answer, it is no benchmark.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/frame_fixture.h"
#include "x11_probe.h"

namespace {

using testsupport::FrameTest;
using testsupport::WaitUntil;

constexpr double BoundMs = 250;

enum class Selection { Clipboard, Primary };
enum class Side { Widget, Hosted, OtherProgram };

const char* Name(Selection s) { return s == Selection::Clipboard ? "clipboard" : "primary"; }
const char* Name(Side s) { return s == Side::Widget ? "widget" : s == Side::Hosted ? "hosted SDL" : "other program"; }

struct Call {
  std::string text;
  double ms = -1;
};

double Since(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// A line edit that counts the pastes and copies the user asks of it and times each: the toolkit
// converts the selection inside the key press or the middle button's release.
class TimedLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  int selectAlls = 0, copies = 0, pastes = 0;
  double ms = -1;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    int* const counted = event->matches(QKeySequence::Paste)       ? &pastes
                         : event->matches(QKeySequence::Copy)      ? &copies
                         : event->matches(QKeySequence::SelectAll) ? &selectAlls
                                                                   : nullptr;
    Timed([&] { QLineEdit::keyPressEvent(event); }, counted);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Timed([&] { QLineEdit::mouseReleaseEvent(event); }, event->button() == Qt::MiddleButton ? &pastes : nullptr);
  }

 private:
  template <typename Handle>
  void Timed(Handle&& handle, int* counted) {
    QElapsedTimer clock;
    clock.start();
    handle();
    if (!counted) return;
    ms = Since(clock);
    ++*counted;
  }
};

class ClipboardTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(TSdlFrame::rtSoftware, 160, 120);
    source = new TimedLineEdit(form.get());
    source->setGeometry(180, 10, 200, 30);
    target = new TimedLineEdit(form.get());
    target->setGeometry(180, 60, 200, 30);
    frame->OnTimer = [this](tk::TObject*) {
      if (auto run = std::exchange(hosted, nullptr)) run();
    };
    frame->SetFramerate(60);
    frame->SetActive(true);
    ASSERT_TRUE(ShowAndPaint(frame));
    display.Focus(form->winId());
    ASSERT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
  }

  void TearDown() override {
    for (const auto& copier : copiers) {
      copier->kill();
      copier->waitForFinished(5000);
    }
    FrameTest::TearDown();
  }

  // Runs `code` as hosted code, in the frame's next OnTimer.
  void Hosted(std::function<void()> code) {
    hosted = std::move(code);
    ASSERT_TRUE(WaitUntil([&] { return !hosted; }));
  }

  // Clicks, presses and releases in the widget's own units, through the X server.
  QPoint OnScreen(const QWidget* widget) {
    const xprobe::Geometry window = display.GeometryOf(form->winId());
    const double ratio = static_cast<double>(window.width) / form->width();
    const QPoint middle = widget->mapTo(form.get(), widget->rect().center());
    return {window.x + static_cast<int>(middle.x() * ratio), window.y + static_cast<int>(middle.y() * ratio)};
  }
  void Click(const QWidget* widget) {
    const QPoint at = OnScreen(widget);
    display.Click(at.x(), at.y());
  }
  void Control(const char* key) {
    display.KeyState("Control_L", true);
    display.Key(key);
    display.KeyState("Control_L", false);
  }

  // Copies the text on one side: the user selects it in a line edit (which makes it the primary
  // selection) and presses Ctrl+C; hosted code calls SDL; xclip reads it from its input.
  Call Copy(Side side, Selection selection, const std::string& text) {
    Call call{text};
    switch (side) {
      case Side::Widget: {
        source->setText(QString::fromStdString(text));
        Click(source);
        const int selectAlls = source->selectAlls, copies = source->copies;
        Control("a");
        EXPECT_TRUE(WaitUntil([&] { return source->selectAlls > selectAlls; }));
        call.ms = source->ms;
        if (selection == Selection::Clipboard) {
          Control("c");
          EXPECT_TRUE(WaitUntil([&] { return source->copies > copies; }));
          call.ms = source->ms;
        }
        break;
      }
      case Side::Hosted:
        Hosted([&] {
          QElapsedTimer clock;
          clock.start();
          EXPECT_EQ(selection == Selection::Clipboard ? SDL_SetClipboardText(text.c_str()) : SDL_SetPrimarySelectionText(text.c_str()), 0);
          call.ms = Since(clock);
        });
        break;
      case Side::OtherProgram: {
        auto copier = std::make_unique<QProcess>();
        copier->setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        copier->start("xclip", {"-i", "-quiet", "-selection", Name(selection)});
        copier->write(text.data(), static_cast<qint64>(text.size()));
        copier->closeWriteChannel();
        QByteArray said;
        EXPECT_TRUE(WaitUntil([&] {
          said += copier->readAll();
          return said.contains("Waiting for selection requests");
        })) << said.toStdString();
        call.ms = Since(clock);
        copiers.push_back(std::move(copier));
        break;
      }
    }
    return call;
  }

  // Pastes on one side: hosted code calls SDL; the user presses Ctrl+V (clipboard) or the middle
  // button (primary) over an empty line edit; xclip writes what it got.
  Call Paste(Side side, Selection selection, const char* xTarget = nullptr) {
    Call call;
    switch (side) {
      case Side::Widget: {
        target->clear();
        Click(target);
        const int pastes = target->pastes;
        if (selection == Selection::Clipboard) {
          Control("v");
        } else {
          const QPoint at = OnScreen(target);
          display.MovePointer(at.x(), at.y());
          display.Button(2, true);
          display.Button(2, false);
        }
        EXPECT_TRUE(WaitUntil([&] { return target->pastes > pastes; }, std::chrono::seconds(20)));
        call = {target->text().toStdString(), target->ms};
        break;
      }
      case Side::Hosted:
        Hosted([&] {
          QElapsedTimer clock;
          clock.start();
          char* const text = selection == Selection::Clipboard ? SDL_GetClipboardText() : SDL_GetPrimarySelectionText();
          call.ms = Since(clock);
          call.text = text ? text : "";
          SDL_free(text);
        });
        break;
      case Side::OtherProgram: {
        QProcess paster;
        QStringList arguments{"-o", "-selection", Name(selection)};
        if (xTarget) arguments << "-t" << xTarget;
        QElapsedTimer clock;
        clock.start();
        paster.start("xclip", arguments);
        EXPECT_TRUE(WaitUntil([&] { return paster.state() == QProcess::NotRunning; }, std::chrono::seconds(20)));
        call.ms = Since(clock);
        const QByteArray out = paster.readAllStandardOutput();
        call.text.assign(out.constData(), static_cast<std::size_t>(out.size()));
        break;
      }
    }
    return call;
  }

  TSdlFrame* frame = nullptr;
  TimedLineEdit* source = nullptr;
  TimedLineEdit* target = nullptr;
  std::function<void()> hosted;
  std::vector<std::unique_ptr<QProcess>> copiers;
  xprobe::Display display;
};

// Every side copies, then every side pastes, another program last: the text arrives everywhere,
// each call in time, and is still there for other programs after the program's own pastes.
TEST_F(ClipboardTest, TextCopiedOnEachSidePastesOnEverySideInTime) {
  const Side sides[] = {Side::Widget, Side::Hosted, Side::OtherProgram};
  int row = 0;
  std::printf("%-9s  %-13s  %9s  %-18s %-18s %-18s\n", "selection", "copied by", "copy", "hosted SDL paste", "widget paste",
              "other program paste");
  for (const Selection selection : {Selection::Clipboard, Selection::Primary}) {
    for (const Side copier : sides) {
      const std::string text = "Grüße, 世界 — row " + std::to_string(++row);
      SCOPED_TRACE(std::string(Name(selection)) + ", copied by " + Name(copier));
      const Call copied = Copy(copier, selection, text);
      EXPECT_LT(copied.ms, BoundMs) << "copy";
      std::printf("%-9s  %-13s  %6.1f ms", Name(selection), Name(copier), copied.ms);
      for (const Side paster : sides) {
        const Call pasted = Paste(paster, selection);
        EXPECT_EQ(pasted.text, text) << "pasted by " << Name(paster);
        EXPECT_LT(pasted.ms, BoundMs) << "pasted by " << Name(paster);
        std::printf("  %7.1f ms %-6s", pasted.ms, pasted.text == text ? "text" : "WRONG");
      }
      std::printf("\n");
    }
  }
}

}  // namespace
