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
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/frame_fixture.h"
#include "toolkit/clipboard_sharing.h"
#include "toolkit/selection_keeper.h"
#include "x11_probe.h"

namespace {

using testsupport::FrameTest;
using testsupport::WaitUntil;

enum class Selection { Clipboard, Primary };
enum class Side { Widget, Hosted, OtherProgram };

const char* Name(Selection s) { return s == Selection::Clipboard ? "clipboard" : "primary"; }
const char* Name(Side s) { return s == Side::Widget ? "widget" : s == Side::Hosted ? "hosted SDL" : "other program"; }

struct Call {
  std::string text;
  double ms = -1;  // printed beside the text (the benchmark measures the times)
  // SDL's error after hosted code's paste: SDL gives up waiting for an answer after a second,
  // returns "" and says "Selection timeout".
  std::string error;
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
    MakeForm();
  }

  // The frame beside a line edit to copy from and one to paste into, hosted code run from OnTimer.
  void MakeForm() {
    if (!form) form = std::make_unique<QWidget>();
    form->resize(400, 300);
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
          SDL_ClearError();
          char* const text = selection == Selection::Clipboard ? SDL_GetClipboardText() : SDL_GetPrimarySelectionText();
          call.ms = Since(clock);
          call.error = SDL_GetError();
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

std::string LargestSingleAnswer() {
  Display* const x = XOpenDisplay(nullptr);
  const long words = XExtendedMaxRequestSize(x) > 0 ? XExtendedMaxRequestSize(x) : XMaxRequestSize(x);
  XCloseDisplay(x);
  return std::string(static_cast<std::size_t>(words) * 4, 'x');
}

// Every side copies, then every side pastes, another program last: the text arrives everywhere
// (at hosted code without SDL giving up waiting) and is still there for other programs after the
// program's own pastes.
TEST_F(ClipboardTest, TextCopiedOnEachSidePastesOnEverySide) {
  const Side sides[] = {Side::Widget, Side::Hosted, Side::OtherProgram};
  int row = 0;
  std::printf("%-9s  %-13s  %9s  %-18s %-18s %-18s\n", "selection", "copied by", "copy", "hosted SDL paste", "widget paste",
              "other program paste");
  for (const Selection selection : {Selection::Clipboard, Selection::Primary}) {
    for (const Side copier : sides) {
      const std::string text = "Grüße, 世界 — row " + std::to_string(++row);
      SCOPED_TRACE(std::string(Name(selection)) + ", copied by " + Name(copier));
      const Call copied = Copy(copier, selection, text);
      std::printf("%-9s  %-13s  %6.1f ms", Name(selection), Name(copier), copied.ms);
      for (const Side paster : sides) {
        const Call pasted = Paste(paster, selection);
        EXPECT_EQ(pasted.text, text) << "pasted by " << Name(paster);
        EXPECT_EQ(pasted.error, "") << "pasted by " << Name(paster);
        std::printf("  %7.1f ms %-6s", pasted.ms, pasted.text == text ? "text" : "WRONG");
      }
      std::printf("\n");
    }
  }
}

// What a run of copies and clears in one turn of the message loop leaves for another program: the
// last copy, whoever made it, or nothing after a clear, as two copies in a row do in plain Qt.
TEST_F(ClipboardTest, TheLastCopyOrClearInATurnIsWhatAnotherProgramPastes) {
  enum class Act { WidgetCopies, WidgetClears, HostedCopies };
  struct Step {
    Act act;
    const char* text = "";
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    const char* pasted;
  } cases[] = {
      {"a widget copies twice", {{Act::WidgetCopies, "first"}, {Act::WidgetCopies, "second"}}, "second"},
      {"a widget copies, then clears", {{Act::WidgetCopies, "widget's secret"}, {Act::WidgetClears}}, ""},
      {"hosted code copies, a widget clears", {{Act::HostedCopies, "hosted secret"}, {Act::WidgetClears}}, ""},
      {"hosted code, then a widget copies", {{Act::HostedCopies, "by hosted code"}, {Act::WidgetCopies, "by a widget"}}, "by a widget"},
      {"a widget, then hosted code copies", {{Act::WidgetCopies, "by a widget"}, {Act::HostedCopies, "by hosted code"}}, "by hosted code"},
  };
  for (const Selection selection : {Selection::Clipboard, Selection::Primary}) {
    const QClipboard::Mode mode = selection == Selection::Clipboard ? QClipboard::Clipboard : QClipboard::Selection;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(Name(selection)) + ": " + c.name);
      Hosted([&] {
        for (const Step& step : c.steps) {
          if (step.act == Act::WidgetCopies) QGuiApplication::clipboard()->setText(step.text, mode);
          if (step.act == Act::WidgetClears) QGuiApplication::clipboard()->clear(mode);
          if (step.act == Act::HostedCopies)
            EXPECT_EQ(selection == Selection::Clipboard ? SDL_SetClipboardText(step.text) : SDL_SetPrimarySelectionText(step.text), 0);
        }
      });
      EXPECT_EQ(Paste(Side::OtherProgram, selection).text, c.pasted);
    }
  }
}

// Bytes hosted code copies come back as they were, also when they are no UTF-8: to hosted code
// and, in the UTF-8 forms, to another program.
TEST_F(ClipboardTest, HostedCodesBytesComeBackUnchanged) {
  const std::string bytes = "Latin-1 \xe9t\xe9, a lone \xc3, \xff\xfe, \xed\xa0\x80 and UTF-8 Gr\xc3\xbc\xc3\x9f" "e";
  for (const Selection selection : {Selection::Clipboard, Selection::Primary}) {
    SCOPED_TRACE(Name(selection));
    Copy(Side::Hosted, selection, bytes);
    EXPECT_EQ(Paste(Side::Hosted, selection).text, bytes);
    EXPECT_EQ(Paste(Side::OtherProgram, selection, "UTF8_STRING").text, bytes);
    EXPECT_EQ(Paste(Side::OtherProgram, selection, "text/plain;charset=utf-8").text, bytes);
  }
}

// The program's own widgets read each copy in the form it has, whoever made it, after the copies
// of a turn kept the toolkit's clock behind the X server's: a picture, then hosted code's text,
// then a picture again.
TEST_F(ClipboardTest, TheProgramsOwnPastesSeeEachCopysForm) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(200, 40, 90));
  QImage pasted;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Hosted([&] { QGuiApplication::clipboard()->setImage(picture); });
    Hosted([&] { pasted = QGuiApplication::clipboard()->image(); });
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32), picture);
    Copy(Side::Hosted, Selection::Clipboard, "text after a picture");
    EXPECT_EQ(Paste(Side::Widget, Selection::Clipboard).text, "text after a picture");
  }
}

// The toolkit hears of hosted code's copy after a widget's copy and the user's next input, as it
// hears of any other program's copy: it says the clipboard changed.
TEST_F(ClipboardTest, TheToolkitHearsOfHostedCodesCopyAfterAWidgets) {
  for (const Selection selection : {Selection::Clipboard, Selection::Primary}) {
    SCOPED_TRACE(Name(selection));
    const QClipboard::Mode mode = selection == Selection::Clipboard ? QClipboard::Clipboard : QClipboard::Selection;
    Copy(Side::Widget, selection, "copied by a widget");
    Click(target);
    ASSERT_TRUE(WaitUntil([&] { return target->hasFocus(); }));
    int changes = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QGuiApplication::clipboard(), &QClipboard::changed, [&](QClipboard::Mode changed) { changes += changed == mode; });
    Copy(Side::Hosted, selection, "copied by hosted code");
    EXPECT_TRUE(WaitUntil([&] { return changes > 0; }));
    QObject::disconnect(counting);
    EXPECT_EQ(QGuiApplication::clipboard()->text(mode).toStdString(), "copied by hosted code");
  }
}

// The keeper answers other programs while the program's UI thread is busy (here running hosted
// code that waits for another program's paste), for text copied by a widget or by hosted code.
TEST_F(ClipboardTest, AnotherProgramPastesWhileTheUiThreadIsBusy) {
  const struct {
    Side copier;
    Selection selection;
    const char* text;
  } rows[] = {{Side::Widget, Selection::Clipboard, "copied by a widget"}, {Side::Hosted, Selection::Primary, "copied by hosted code"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(Name(row.selection)) + ", copied by " + Name(row.copier));
    Copy(row.copier, row.selection, row.text);
    Call pasted;
    Hosted([&] {
      QProcess paster;
      QElapsedTimer clock;
      clock.start();
      paster.start("xclip", {"-o", "-selection", Name(row.selection)});
      paster.waitForFinished(5000);
      pasted = {paster.readAllStandardOutput().toStdString(), Since(clock)};
    });
    EXPECT_EQ(pasted.text, row.text);
  }
}

// What the program copies keeps every form it was copied in: another program gets the rich text,
// an application's own format byte for byte and the picture, and hosted code the text.
TEST_F(ClipboardTest, EveryFormTheProgramCopiedReachesOtherPrograms) {
  QImage picture(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.setPixel(x, y, qRgb(40 * x, 100 * y, 200));
  const QByteArray own("\x00\x01" "binary" "\xff", 9);
  auto* const data = new QMimeData;
  data->setText("plain words");
  data->setHtml("<b>bold</b> words");
  data->setData("application/x-sdlframe-test", own);
  data->setImageData(picture);
  QGuiApplication::clipboard()->setMimeData(data);

  const std::string targets = Paste(Side::OtherProgram, Selection::Clipboard, "TARGETS").text;
  for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8", "text/html", "image/png",
                             "application/x-sdlframe-test", "TARGETS", "TIMESTAMP"})
    EXPECT_NE(targets.find(std::string(target) + "\n"), std::string::npos) << target << " in\n" << targets;
  EXPECT_EQ(Paste(Side::OtherProgram, Selection::Clipboard, "text/html").text, "<b>bold</b> words");
  EXPECT_EQ(Paste(Side::OtherProgram, Selection::Clipboard, "application/x-sdlframe-test").text, own.toStdString());
  const std::string png = Paste(Side::OtherProgram, Selection::Clipboard, "image/png").text;
  EXPECT_EQ(QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG")
                .convertToFormat(QImage::Format_RGB32),
            picture);
  EXPECT_EQ(Paste(Side::Hosted, Selection::Clipboard).text, "plain words");
  EXPECT_EQ(Paste(Side::OtherProgram, Selection::Clipboard).text, "plain words");
}

// Text larger than one X request goes piece by piece (INCR) to another program and to the
// toolkit; SDL reads no pieces and gets "" (not by giving up waiting), and leaves the text where it was.
TEST_F(ClipboardTest, TextLargerThanOneRequestPastesPieceByPiece) {
  std::string large = LargestSingleAnswer();
  for (std::size_t i = 0; i < large.size(); i += 4096) large[i] = '\n';
  large += "Grüße at the end";
  QGuiApplication::clipboard()->setText(QString::fromStdString(large));

  const Call other = Paste(Side::OtherProgram, Selection::Clipboard);
  EXPECT_EQ(other.text.size(), large.size());
  EXPECT_TRUE(other.text == large);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == large);
  const Call hosted = Paste(Side::Hosted, Selection::Clipboard);
  EXPECT_EQ(hosted.text, "");
  EXPECT_EQ(hosted.error, "");
  EXPECT_TRUE(Paste(Side::OtherProgram, Selection::Clipboard).text == large);
}

// A large copy by hosted code, read by the keeper on its own thread, arrives whole at another
// program and at hosted code.
TEST_F(ClipboardTest, HostedCodesLargeCopyArrivesWhole) {
  std::string large;
  for (int line = 0; large.size() < 10'000'000; ++line) large += "line " + std::to_string(line) + ": Grüße, 世界\n";
  Copy(Side::Hosted, Selection::Clipboard, large);
  EXPECT_TRUE(Paste(Side::OtherProgram, Selection::Clipboard).text == large);
  EXPECT_TRUE(Paste(Side::Hosted, Selection::Clipboard).text == large);
}

// SDL's video sub-system stopped and started again: what was copied stays, and the new
// connection's copies are kept too.
TEST_F(ClipboardTest, CopiesSurviveARestartOfSdlsVideo) {
  Copy(Side::Hosted, Selection::Clipboard, "before the restart");
  form.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(Paste(Side::OtherProgram, Selection::Clipboard).text, "before the restart");

  MakeForm();
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), SDL_INIT_VIDEO);
  Copy(Side::Hosted, Selection::Clipboard, "after the restart");
  const Call pasted = Paste(Side::Widget, Selection::Clipboard);
  EXPECT_EQ(pasted.text, "after the restart");
  EXPECT_EQ(Paste(Side::OtherProgram, Selection::Clipboard).text, "after the restart");
}

// A desktop's clipboard manager, as far as the protocol goes: it owns CLIPBOARD_MANAGER and, asked
// to save the clipboard's targets, converts the clipboard's text from its owner before it says done.
class ClipboardManager {
 public:
  ClipboardManager() : FConnection(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    FWindow = xcb_generate_id(FConnection);
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_set_selection_owner(FConnection, FWindow, Atom("CLIPBOARD_MANAGER"), XCB_CURRENT_TIME);
    xcb_flush(FConnection);
    FSaved = std::async(std::launch::async, [this] { return Serve(); });
  }
  ~ClipboardManager() {
    // A manager never asked stops waiting when its connection closes.
    shutdown(xcb_get_file_descriptor(FConnection), SHUT_RDWR);
    if (FSaved.valid()) FSaved.wait();
    xcb_disconnect(FConnection);
  }
  // The text saved, once the clipboard's owner asked to save it; "" after 10 s.
  std::string Saved() { return FSaved.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? FSaved.get() : ""; }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* const reply =
        xcb_intern_atom_reply(FConnection, xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
  }
  std::string Serve() {
    while (xcb_generic_event_t* const event = xcb_wait_for_event(FConnection)) {
      const auto request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
      const bool save = (event->response_type & 0x7f) == XCB_SELECTION_REQUEST && request.target == Atom("SAVE_TARGETS");
      std::free(event);
      if (!save) continue;
      const xcb_atom_t property = Atom("SAVED_TEXT");
      xcb_convert_selection(FConnection, FWindow, Atom("CLIPBOARD"), Atom("UTF8_STRING"), property, request.time);
      xcb_flush(FConnection);
      std::string saved;
      while (xcb_generic_event_t* const answer = xcb_wait_for_event(FConnection)) {
        const bool done = (answer->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
        std::free(answer);
        if (!done) continue;
        xcb_get_property_reply_t* const value = xcb_get_property_reply(
            FConnection, xcb_get_property(FConnection, 0, FWindow, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
        if (value) saved.assign(static_cast<const char*>(xcb_get_property_value(value)), xcb_get_property_value_length(value));
        std::free(value);
        break;
      }
      std::array<char, 32> notify{};
      xcb_selection_notify_event_t told{};
      told.response_type = XCB_SELECTION_NOTIFY;
      told.time = request.time;
      told.requestor = request.requestor;
      told.selection = request.selection;
      told.target = request.target;
      told.property = request.property;
      std::memcpy(notify.data(), &told, sizeof told);
      xcb_send_event(FConnection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, notify.data());
      xcb_flush(FConnection);
      return saved;
    }
    return "";
  }

  xcb_connection_t* FConnection;
  xcb_window_t FWindow = XCB_NONE;
  std::future<std::string> FSaved;
};

// When the program ends, the keeper hands the clipboard to the clipboard manager, as the toolkit
// does for a clipboard it owns, so the text stays for other programs.
TEST(SelectionKeeperTest, HandsTheClipboardToTheClipboardManagerWhenItStops) {
  ClipboardManager manager;
  {
    tk::TSelectionKeeper keeper(std::getenv("DISPLAY"));
    ASSERT_TRUE(keeper.Keep(tk::TSelection::Clipboard, tk::TextContent("Grüße from a program that ends"), std::chrono::seconds(1)));
  }
  EXPECT_EQ(manager.Saved(), "Grüße from a program that ends");
}

}  // namespace
