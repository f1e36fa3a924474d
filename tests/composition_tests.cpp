// Text composed by an input method on a focused frame: each step the toolkit's input method sends
// (a QInputMethodEvent to the application's focus object, as Qt's ibus and compose plugins send
// it) reaches hosted SDL code as SDL's own input-method support reports it, and the input method
// is told where hosted code's text field is.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "binding/sdl_text_input.h"
#include "support/frame_fixture.h"
#include "x11_probe.h"

namespace {

using testsupport::WaitUntil;

class CompositionTest : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(TSdlFrame::rtSoftware, 160, 120, 20);
    ASSERT_TRUE(ShowAndPaint(frame));
    display.Focus(form->winId());
    ASSERT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
    const xprobe::Geometry at = display.GeometryOf(frame->winId());
    display.Click(at.x + 10, at.y + 10);  // the frame takes the focus on a click
    ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus() && QGuiApplication::focusObject() == frame; }));
    frame->SetFramerate(50);
    frame->SetActive(true);  // hosted code runs at each tick; the frame follows it after each
    SDL_StartTextInput();
    Ticks(2);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, nullptr);
    SDL_StartTextInput();
    FrameTest::TearDown();
  }

  void Ticks(int count) {
    const int until = ticks + count;
    ASSERT_TRUE(WaitUntil([&] { return ticks >= until; }));
  }

  // What the input method does: sends the step to the application's focus object.
  static void Step(const QString& preedit, const QString& commit, const QList<QInputMethodEvent::Attribute>& attributes = {}) {
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty()) event.setCommitString(commit);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
  }
  static QInputMethodEvent::Attribute Cursor(int at) { return {QInputMethodEvent::Cursor, at, 1}; }
  static QInputMethodEvent::Attribute Highlight(int start, int length) {
    QTextCharFormat format;
    format.setBackground(Qt::darkBlue);
    return {QInputMethodEvent::TextFormat, start, length, format};
  }

  // The text events SDL's queue holds: "edit TEXT start length", "edit-ext TEXT start length",
  // "text TEXT", with " @N" when an event names another window than the frame's.
  std::vector<std::string> TextEvents() {
    SDL_PumpEvents();
    std::vector<std::string> seen;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_TEXTEDITING, SDL_TEXTEDITING_EXT) == 1) {
      std::string line;
      Uint32 window = 0;
      if (e.type == SDL_TEXTEDITING) {
        line = "edit " + std::string(e.edit.text) + " " + std::to_string(e.edit.start) + " " + std::to_string(e.edit.length);
        window = e.edit.windowID;
      } else if (e.type == SDL_TEXTEDITING_EXT) {
        line = "edit-ext " + std::string(e.editExt.text) + " " + std::to_string(e.editExt.start) + " " + std::to_string(e.editExt.length);
        window = e.editExt.windowID;
        SDL_free(e.editExt.text);
      } else if (e.type == SDL_TEXTINPUT) {
        line = "text " + std::string(e.text.text);
        window = e.text.windowID;
      } else {
        continue;
      }
      if (window != frame->SdlWindow()) line += " @" + std::to_string(window);
      seen.push_back(line);
    }
    return seen;
  }

  bool ImEnabled() {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return query.value(Qt::ImEnabled).toBool();
  }

  TSdlFrame* frame = nullptr;
  xprobe::Display display;
};

TEST_F(CompositionTest, EachStepOfTheInputMethodReachesHostedCodeAsSdlReportsIt) {
  const QString long11 = QString::fromUtf8("あいうえおかきくけこさ");  // 33 bytes: more than one SDL event holds
  struct Row {
    const char* step;
    QString preedit, commit;
    QList<QInputMethodEvent::Attribute> attributes;
    bool extended;  // SDL_HINT_IME_SUPPORT_EXTENDED_TEXT
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {"first key", "に", "", {Cursor(1)}, false, {"edit に 0 1"}},
      {"more keys", "にほn", "", {Cursor(3)}, false, {"edit にほn 0 3"}},
      {"converted", "日本", "", {Cursor(2), Highlight(0, 2)}, false, {"edit 日本 0 2"}},
      {"committed", "", "日本", {}, false, {"text 日本", "edit  0 0"}},
      {"long preedit", long11, "", {Cursor(4)}, false, {"edit あいうえおかきくけこ 0 10", "edit さ 10 1"}},
      {"cancelled", "", "", {}, false, {"edit  0 0"}},
      {"nothing composed", "", "", {}, false, {}},
      {"long preedit, extended", long11, "", {Cursor(4)}, true, {"edit-ext " + long11.toStdString() + " 4 -1"}},
      {"highlight, extended", "日本語", "", {Cursor(3), Highlight(1, 2)}, true, {"edit 日本語 1 2"}},
      {"long commit", "", long11, {}, true, {"text あいうえおかきくけこ", "text さ", "edit  0 0"}},
      {"a dead key's result", "", "é", {}, false, {"text é"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, row.extended ? "1" : "0");
    Step(row.preedit, row.commit, row.attributes);
    EXPECT_EQ(TextEvents(), row.events);
  }
}

TEST_F(CompositionTest, TheInputMethodIsOnWhileHostedCodeTakesTextAndPlacedAtItsTextField) {
  EXPECT_TRUE(ImEnabled());
  EXPECT_TRUE(QGuiApplication::inputMethod()->queryFocusObject(Qt::ImEnabled, {}).toBool());

  // Hosted code stops taking text: the frame follows after its tick, and steps are not handed over.
  SDL_StopTextInput();
  Ticks(2);
  EXPECT_FALSE(ImEnabled());
  Step("", "x");
  EXPECT_TRUE(TextEvents().empty());
  SDL_StartTextInput();
  Ticks(2);
  EXPECT_TRUE(ImEnabled());

  // The text field hosted code names, in the frame's pixels, is where the input method reads the
  // cursor (in the form's window, in units).
  const double ratio = frame->devicePixelRatioF();
  SDL_Rect field{40, 60, 80, 20};
  sdl::SDL_SetTextInputRect(&field);
  Ticks(2);
  const QRectF expected(frame->x() + 40 / ratio, frame->y() + 60 / ratio, 80 / ratio, 20 / ratio);
  EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::inputMethod()->cursorRectangle() == expected; }))
      << "the input method's cursor is at " << QGuiApplication::inputMethod()->cursorRectangle().x() << ", "
      << QGuiApplication::inputMethod()->cursorRectangle().y();
}

// A text field is the window's: a frame made after another went starts without one (the input
// method at its top left corner), and its own field is the one read.
TEST_F(CompositionTest, ATextFieldGoesWithItsFrame) {
  const auto cursorOf = [](TSdlFrame* of) {
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(of, &query);
    return query.value(Qt::ImCursorRectangle).toRect();
  };
  SDL_Rect field{40, 60, 80, 20};
  sdl::SDL_SetTextInputRect(&field);
  ASSERT_NE(cursorOf(frame), QRect(0, 0, 1, 1));
  delete frame;
  frame = AddFrame(TSdlFrame::rtSoftware, 160, 120, 20);
  frame->show();  // the form is shown already
  ASSERT_TRUE(ShowAndPaint(frame));
  EXPECT_EQ(cursorOf(frame), QRect(0, 0, 1, 1));
  SDL_Rect own{8, 10, 30, 12};
  sdl::SDL_SetTextInputRect(&own);
  const double ratio = frame->devicePixelRatioF();
  EXPECT_EQ(cursorOf(frame).topLeft(), QPoint(static_cast<int>(8 / ratio), static_cast<int>(10 / ratio)));
}

// A real input method (ibus, started by tests/support/with-ibus.sh) composing on the frame, typed
// through the X server: its simple engine's Ctrl+Shift+U starts a character by its code, shown as
// a preedit while typed, and space commits the character.
using IbusCompositionTest = CompositionTest;

TEST_F(IbusCompositionTest, ACharacterTypedByItsCodeIsComposedAndCommitted) {
  ASSERT_EQ(qgetenv("QT_IM_MODULE"), "ibus") << "run under tests/support/with-ibus.sh";
  std::vector<std::string> seen;
  const auto seenWhere = [&](const std::function<bool(const std::string&)>& wanted, std::chrono::milliseconds timeout) {
    return WaitUntil([&] {
      for (const std::string& event : TextEvents()) seen.push_back(event);
      return std::any_of(seen.begin(), seen.end(), wanted);
    }, timeout);
  };
  const auto until = [&](const std::string& wanted) {
    return seenWhere([&](const std::string& e) { return e == wanted; }, std::chrono::seconds(10));
  };
  // The toolkit connects to the input method in its own time (slower on a busy machine): the
  // code's start key is typed until the input method answers with its preedit.
  bool composing = false;
  for (int attempt = 0; attempt < 3 && !composing; ++attempt) {
    display.KeyState("Control_L", true);
    display.KeyState("Shift_L", true);
    display.Key("u");
    display.KeyState("Shift_L", false);
    display.KeyState("Control_L", false);
    composing = seenWhere([](const std::string& e) { return e.rfind("edit u", 0) == 0; }, std::chrono::seconds(5));
  }
  ASSERT_TRUE(composing) << "the input method never started composing";
  display.Type("65e5");
  EXPECT_TRUE(until("edit u65e5 0 5"));
  display.Key("space");
  EXPECT_TRUE(until("text 日"));
  for (const std::string& event : seen) std::printf("  %s\n", event.c_str());
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("text", 0) == 0; }), 1)
      << "one text event: the keys went to the input method, not to SDL's keyboard";
}

}  // namespace
