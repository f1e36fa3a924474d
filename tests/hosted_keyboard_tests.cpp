// SDL code hosted on a frame polls SDL's events: keys, held keys, the keyboard focus and Tab
// given through the X server, as a user gives them, arrive as SDL's own windows give them.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWindow>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/hosted_input_fixture.h"

namespace {

using testsupport::HostedInputTest;
using testsupport::WaitUntil;

TEST_F(HostedInputTest, KeysReachSdlWhileTheFrameHasTheFocusWithModifiersAndText) {
  ASSERT_TRUE(display.EnsureKey("eacute"));
  ClickFrame(40, 30);
  ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
  EXPECT_EQ(SDL_GetKeyboardFocus(), window);
  struct Row {
    const char* keys;
    const char* modifier;  // held around the key, or nullptr
    const char* key;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 modifiers;
    const char* text;  // nullptr: no text
  };
  const Row rows[] = {
      {"a", nullptr, "a", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a"},
      {"Shift+a", "Shift_L", "a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A"},
      {"Ctrl+a", "Control_L", "a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, nullptr},
      {"Return", nullptr, "Return", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr},
      {"e acute", nullptr, "eacute", SDL_SCANCODE_UNKNOWN, 0, KMOD_NONE, "\xc3\xa9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    if (row.modifier) display.KeyState(row.modifier, true);
    display.KeyState(row.key, true);
    // SDL names no key it has no scancode for; its character still arrives as text.
    const bool named = row.scancode != SDL_SCANCODE_UNKNOWN;
    const auto down = PollUntil([&](const SDL_Event& e) {
      return named ? e.type == SDL_KEYDOWN && e.key.keysym.scancode == row.scancode : e.type == SDL_TEXTINPUT;
    });
    if (down.empty()) continue;
    std::vector<SDL_Event> all = down;
    if (named) {
      const SDL_Event& key = down.back();
      EXPECT_EQ(key.key.windowID, Id());
      EXPECT_EQ(key.key.keysym.sym, row.keycode);
      EXPECT_EQ(key.key.keysym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT), row.modifiers);
      EXPECT_EQ(key.key.repeat, 0);
      EXPECT_EQ(SDL_GetModState() & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT), row.modifiers);
      EXPECT_EQ(SDL_GetKeyboardState(nullptr)[row.scancode], 1);
    }
    display.KeyState(row.key, false);
    if (row.modifier) display.KeyState(row.modifier, false);
    if (named) {
      const auto up = PollUntil([&](const SDL_Event& e) { return e.type == SDL_KEYUP && e.key.keysym.scancode == row.scancode; });
      all.insert(all.end(), up.begin(), up.end());
    }
    const SDL_Event* text = Find(all, Is(SDL_TEXTINPUT));
    if (row.text) {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text->text.text, row.text);
      EXPECT_EQ(text->text.windowID, Id());
    } else {
      EXPECT_EQ(text, nullptr);
    }
    if (named) EXPECT_EQ(SDL_GetKeyboardState(nullptr)[row.scancode], 0);
  }
}

// The X server repeats a key held down as a release and a press at one time; the toolkit tells
// them from a real release only by whether the press is already read when the release is handled,
// so at times it marks repeats as real releases and fresh presses. SDL's own windows give one
// press, repeats and one release: so must the frame, whatever the toolkit marked. The key is held
// through the X server; as the toolkit's misreading depends on timing, the same pair as the
// toolkit gives it then (release and press, neither marked) is also handed to the frame's window
// through the toolkit's event path while the key is down.
TEST_F(HostedInputTest, AKeyHeldDownGivesOnePressRepeatsAndOneReleaseAsForSdlsOwnWindows) {
  ClickFrame(40, 30);
  ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
  Drain();
  // How many of the server's repeats the toolkit took for real releases this time.
  struct ReleaseCounter : QObject {
    int fresh = 0, repeats = 0;
    quint32 keycode = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!event->spontaneous() || (event->type() != QEvent::KeyRelease && event->type() != QEvent::KeyPress) || key->key() != Qt::Key_A)
        return false;
      keycode = key->nativeScanCode();
      if (event->type() == QEvent::KeyRelease) ++(key->isAutoRepeat() ? repeats : fresh);
      return false;
    }
  } releases;
  frame->installEventFilter(&releases);
  constexpr int wanted = 12;
  std::vector<SDL_Event> keys;
  const auto isA = [](const SDL_Event& e) { return (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.scancode == SDL_SCANCODE_A; };
  display.KeyState("a", true);
  PollUntil([&](const SDL_Event& e) {
    if (isA(e)) keys.push_back(e);
    return releases.fresh + releases.repeats >= wanted;
  });
  for (int pair = 0; pair < 3; ++pair)
    for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
      QKeyEvent unmarked(type, Qt::Key_A, Qt::NoModifier, releases.keycode, 'a', 0, QStringLiteral("a"));
      QCoreApplication::sendEvent(frame->windowHandle(), &unmarked);
    }
  display.KeyState("a", false);
  display.Key("b");  // marks the end: everything of the held key came before it
  PollUntil([&](const SDL_Event& e) {
    if (isA(e)) keys.push_back(e);
    return e.type == SDL_KEYUP && e.key.keysym.scancode == SDL_SCANCODE_B;
  });
  frame->removeEventFilter(&releases);
  std::string seen;  // D: a press, R: a repeat, U: a release
  for (const SDL_Event& e : keys) seen += e.type == SDL_KEYUP ? 'U' : e.key.repeat ? 'R' : 'D';
  std::fprintf(stderr, "held key: the toolkit marked %d of %d repeats as real releases; SDL got %s\n", releases.fresh - 1,
               releases.fresh + releases.repeats - 1, seen.c_str());
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen, "D" + std::string(seen.size() - 2, 'R') + "U");
  EXPECT_GE(std::count(seen.begin(), seen.end(), 'R'), wanted);
  EXPECT_EQ(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_A], 0);
}

// A double tap typed while the UI thread is busy is handled late, after the second press: the
// key is down on the server again when the first release is handled. SDL's own windows read the
// server's events as sent and give two presses and two releases: so must the frame. Another
// thread types through the X server while the UI thread sleeps, free again between the second
// press and the second release.
TEST_F(HostedInputTest, ADoubleTapTypedWhileTheUiThreadIsBusyGivesTwoPressesAndTwoReleases) {
  using namespace std::chrono_literals;
  ClickFrame(40, 30);
  ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
  Drain();
  std::atomic<bool> busy{false};
  std::thread typist([&] {
    xprobe::Display keyboard;
    while (!busy) std::this_thread::yield();
    std::this_thread::sleep_for(50ms);
    for (const bool down : {true, false, true, false}) {
      keyboard.KeyState("a", down);
      std::this_thread::sleep_for(40ms);
    }
    keyboard.Key("b");  // marks the end
  });
  busy = true;
  std::this_thread::sleep_for(150ms);  // the UI thread busy
  std::string seen;  // D: a press, R: a repeat, U: a release
  PollUntil([&](const SDL_Event& e) {
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.scancode == SDL_SCANCODE_A)
      seen += e.type == SDL_KEYUP ? 'U' : e.key.repeat ? 'R' : 'D';
    return e.type == SDL_KEYUP && e.key.keysym.scancode == SDL_SCANCODE_B;
  });
  typist.join();
  EXPECT_EQ(seen, "DUDU");
  EXPECT_EQ(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_A], 0);
}

TEST_F(HostedInputTest, LosingTheFocusReleasesTheKeyAndTheButtonStillHeld) {
  ClickFrame(40, 30);
  ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
  display.Button(1, true);
  display.KeyState("a", true);
  PollUntil([](const SDL_Event& e) { return e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_A; });
  ASSERT_EQ(SDL_GetMouseState(nullptr, nullptr), SDL_BUTTON_LMASK);
  // Another window of the program takes the focus, as a user's switching windows does.
  QWidget other;
  other.setGeometry(500, 400, 100, 80);
  other.show();
  ASSERT_TRUE(WaitUntil([&] { return other.isVisible(); }));
  display.Focus(other.winId());
  const auto lost = PollUntil(IsWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_NE(Find(lost, [](const SDL_Event& e) { return e.type == SDL_KEYUP && e.key.keysym.scancode == SDL_SCANCODE_A; }), nullptr);
  EXPECT_NE(Find(lost, [](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT; }), nullptr);
  EXPECT_EQ(SDL_GetKeyboardFocus(), nullptr);
  EXPECT_EQ(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_A], 0);
  EXPECT_EQ(SDL_GetMouseState(nullptr, nullptr), 0u);
  display.KeyState("a", false);
  display.Button(1, false);
}

TEST_F(HostedInputTest, TabAndClicksMoveTheKeyboardFocusBetweenTheFrameAndOtherControls) {
  PointAt(OutsideX() + 60, 20);  // over the line edit
  display.Button(1, true);
  display.Button(1, false);
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
  display.Key("Tab");
  PollUntil(IsWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(frame->hasFocus());
  EXPECT_EQ(SDL_GetKeyboardFocus(), window);
  display.Key("Tab");
  PollUntil(IsWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(SDL_GetKeyboardFocus(), nullptr);
}

// A frame that keeps Tab (TabChangesFocus false, set as a property, as a form file would) gives
// Tab and Shift+Tab to hosted code, down and up, and keeps the focus; Ctrl+Tab and Ctrl+Shift+Tab
// then move the focus on. By default Tab and Shift+Tab move the focus on, as for other controls.
TEST_F(HostedInputTest, TabStaysWithHostedCodeWhileTheFrameKeepsItAndCtrlTabMovesTheFocusOn) {
  EXPECT_TRUE(frame->property("TabChangesFocus").toBool()) << "the default changed";
  struct Row {
    const char* keys;
    bool changesFocus;             // the property
    std::vector<const char*> held;  // modifiers held around Tab
    bool stays;                     // the frame keeps the focus, hosted code gets Tab
  };
  const Row rows[] = {
      {"Tab, kept", false, {}, true},
      {"Shift+Tab, kept", false, {"Shift_L"}, true},
      {"Ctrl+Tab, kept", false, {"Control_L"}, false},
      {"Ctrl+Shift+Tab, kept", false, {"Control_L", "Shift_L"}, false},
      {"Tab, not kept", true, {}, false},
      {"Shift+Tab, not kept", true, {"Shift_L"}, false},
  };
  const auto isTab = [](Uint32 type) {
    return [type](const SDL_Event& e) { return e.type == type && e.key.keysym.scancode == SDL_SCANCODE_TAB; };
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    ASSERT_TRUE(frame->setProperty("TabChangesFocus", row.changesFocus));
    ClickFrame(40, 30);
    ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
    Drain();
    for (const char* modifier : row.held) display.KeyState(modifier, true);
    display.KeyState("Tab", true);
    display.KeyState("Tab", false);
    for (const char* modifier : row.held) display.KeyState(modifier, false);
    if (row.stays) {
      const auto polled = PollUntil(isTab(SDL_KEYUP));
      const SDL_Event* down = Find(polled, isTab(SDL_KEYDOWN));
      ASSERT_NE(down, nullptr);
      EXPECT_EQ(down->key.windowID, Id());
      EXPECT_EQ((down->key.keysym.mod & KMOD_SHIFT) != 0, row.held.size() == 1);
      EXPECT_EQ(Find(polled, IsWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), nullptr);
      display.Key("b");  // anything the toolkit did with Tab has happened before this arrives
      PollUntil([](const SDL_Event& e) { return e.type == SDL_KEYUP && e.key.keysym.scancode == SDL_SCANCODE_B; });
      EXPECT_TRUE(frame->hasFocus());
      EXPECT_EQ(SDL_GetKeyboardFocus(), window);
    } else {
      PollUntil(IsWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
      EXPECT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
      EXPECT_EQ(SDL_GetKeyboardFocus(), nullptr);
    }
  }
}

}  // namespace
