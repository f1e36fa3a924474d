// A frame moved elsewhere keeps its SDL window, renderer and textures: given to another top-level
// window and back, in a dock floated and docked, in a window shown full screen, shown full screen
// alone by the program or by hosted code. Each step is checked through the X server: what the
// window shows of a texture made before, where SDL believes the window is, where a click lands.
#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QScreen>
#include <SDL.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "binding/sdl_13.h"
#include "support/frame_fixture.h"
#include "x11_probe.h"

#include <X11/Xlib.h>  // after the toolkit's headers, whose names its macros take

using testsupport::FrameTest;
using testsupport::WaitUntil;

namespace {

constexpr std::uint32_t TextureColour = 0x3366cc;
constexpr std::uint32_t HostedGlColour = 0xcc9933;

// Every window on the X server, however deep.
int CountXWindows(::Display* display) {
  int count = 0;
  const std::function<void(::Window)> walk = [&](::Window window) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &n)) return;
    count += static_cast<int>(n);
    for (unsigned i = 0; i < n; ++i) walk(children[i]);
    if (children) XFree(children);
  };
  // A window manager destroys windows of its own meanwhile: the tree holds still while it is read.
  XSync(display, False);
  const auto handler = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  XGrabServer(display);
  walk(DefaultRootWindow(display));
  XUngrabServer(display);
  XSync(display, False);
  XSetErrorHandler(handler);
  return count;
}

class RehostingTest : public FrameTest, public ::testing::WithParamInterface<TSdlFrame::TRendererType> {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(GetParam(), 160, 120, 20);
    ASSERT_TRUE(ShowAndPaint(frame));
    ASSERT_TRUE(WaitUntil([&] { return available == 1; }));
    window = SDL_GetWindowFromID(frame->SdlWindow());
    ASSERT_NE(window, nullptr);
    renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xff000000u | TextureColour);
    ASSERT_GE(frame->AddTexture(surface, texture), 0);
    SDL_FreeSurface(surface);
    if (GetParam() == TSdlFrame::rtOpenGL) {
      context = SDL_GL_CreateContext(window);
      ASSERT_NE(context, nullptr) << SDL_GetError();
    }
  }

  void TearDown() override {
    if (context) SDL_GL_DeleteContext(context);
    FrameTest::TearDown();
  }

  double Ratio() { return static_cast<double>(display.GeometryOf(frame->winId()).width) / frame->width(); }

  // What the frame's window shows in its middle, once it is shown where it now is.
  std::uint32_t ShownMiddle() {
    const QImage shown = display.Grab(frame->winId());
    if (shown.isNull()) return 0xdeadbeef;
    return shown.pixel(shown.width() / 2, shown.height() / 2) & 0xffffffu;
  }

  // After each step: the same SDL window and renderer, not made again; the texture made before
  // drawn and shown; hosted OpenGL drawing on its own context; SDL told where the window is and
  // how large; a click in the frame reaching SDL at its pixel.
  void ExpectKept(const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(WaitUntil([&] { return frame->isVisible() && display.Mapped(frame->winId()); }));
    EXPECT_EQ(SDL_GetWindowFromID(frame->SdlWindow()), window);
    EXPECT_EQ(SDL_GetRenderer(window), renderer);
    EXPECT_EQ(available, 1) << "OnAvailable is not raised again";

    frame->FillColor({0, 0, 0, 0}, 255);
    frame->DrawTexture(texture);
    frame->Flip();
    EXPECT_TRUE(WaitUntil([&] { return ShownMiddle() == TextureColour; })) << std::hex << ShownMiddle();

    if (context) {
      ASSERT_EQ(SDL_GL_MakeCurrent(window, context), 0) << SDL_GetError();
      using ClearColor = void (*)(float, float, float, float);
      using Clear = void (*)(unsigned);
      reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"))(0.8f, 0.6f, 0.2f, 1.0f);
      reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"))(0x4000 /* GL_COLOR_BUFFER_BIT */);
      SDL_GL_SwapWindow(window);
      EXPECT_TRUE(WaitUntil([&] { return ShownMiddle() == HostedGlColour; })) << std::hex << ShownMiddle();
    }

    // SDL hears of the new place as the X server has it (a paint at the latest), once the toolkit
    // placed the window where it believes the frame is. A window manager that places a form
    // without a word to the program (weston's, for XWayland) leaves both the toolkit and SDL
    // unaware of where a newly shown form went: SDL learns it from the first input.
    const bool placedUnheard = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    xprobe::Geometry at;
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(WaitUntil([&] {
      at = display.GeometryOf(frame->winId());
      const QPointF corner = frame->mapToGlobal(QPointF(0, 0)) * frame->devicePixelRatioF();
      SDL_PumpEvents();
      SDL_GetWindowPosition(window, &x, &y);
      SDL_GetWindowSize(window, &w, &h);
      const bool placed = x == at.x && y == at.y && std::abs(corner.x() - at.x) < 1 && std::abs(corner.y() - at.y) < 1;
      return w == at.width && h == at.height && (placed || placedUnheard);
    })) << "the X server has " << at.x << "," << at.y << " " << at.width << "x" << at.height << ", SDL " << x << "," << y << " " << w << "x" << h;

    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const int px = at.width / 3, py = at.height / 4;
    display.MovePointer(at.x + px, at.y + py);
    display.Button(1, true);
    display.Button(1, false);
    display.Sync();
    SDL_Event down{};
    EXPECT_TRUE(WaitUntil([&] {
      SDL_Event event;
      while (SDL_PollEvent(&event))
        if (event.type == SDL_MOUSEBUTTONDOWN) down = event;
      return down.type == SDL_MOUSEBUTTONDOWN;
    }));
    EXPECT_EQ(down.button.windowID, frame->SdlWindow());
    EXPECT_EQ(down.button.x, px);
    EXPECT_EQ(down.button.y, py);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, at.x);
    EXPECT_EQ(y, at.y);
  }

  void ExpectCoversScreen() {
    const QRect screen = frame->screen()->geometry();
    const double ratio = frame->devicePixelRatioF();
    EXPECT_TRUE(WaitUntil([&] {
      const xprobe::Geometry at = display.GeometryOf(frame->winId());
      return at.x == 0 && at.y == 0 && at.width == qRound(screen.width() * ratio) && at.height == qRound(screen.height() * ratio);
    }));
  }

  TSdlFrame* frame = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_GLContext context = nullptr;
  sdl::TSdlTexture texture;
  xprobe::Display display;
};

TEST_P(RehostingTest, AnotherTopLevelWindowAndBackKeepEverything) {
  // A widget over the frame's middle in its form cuts the frame's window there: nothing of that
  // cut may stay with the window in its new place.
  auto* const cover = new QWidget(form.get());
  cover->setGeometry(60, 30, 80, 60);
  cover->setAutoFillBackground(true);
  cover->setPalette(QPalette(QColor(0x20, 0xa0, 0x40)));
  cover->show();
  frame->FillColor({0, 0, 0, 0}, 255);
  frame->DrawTexture(texture);
  frame->Flip();
  const xprobe::Geometry inForm = display.GeometryOf(frame->winId());
  const xprobe::Geometry formAt = display.GeometryOf(form->winId());
  ASSERT_TRUE(WaitUntil([&] {
    return display.PixelAt(form->winId(), inForm.x - formAt.x + inForm.width / 2, inForm.y - formAt.y + inForm.height / 2) == 0x20a040;
  }));

  QWidget other;
  other.setGeometry(200, 150, 420, 320);
  other.show();
  ASSERT_TRUE(WaitUntil([&] { return display.Mapped(other.winId()); }));

  frame->setParent(&other);
  frame->setGeometry(40, 30, 200, 150);  // a new place and size there
  frame->show();
  ExpectKept("in another window");

  other.showFullScreen();
  other.setGeometry(other.screen()->geometry());  // what a window manager does; the test's X server has none
  EXPECT_TRUE(WaitUntil([&] { return display.GeometryOf(other.winId()).width == qRound(other.screen()->geometry().width() * other.devicePixelRatioF()); }));
  ExpectKept("that window full screen");
  other.showNormal();
  other.setGeometry(200, 150, 420, 320);
  ExpectKept("that window back from full screen");

  frame->setParent(form.get());
  frame->show();
  ExpectKept("back in its form");
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_P(RehostingTest, DockFloatedAndDockedKeepEverything) {
  QMainWindow main;
  main.setGeometry(100, 100, 500, 360);
  main.setCentralWidget(new QWidget);
  auto* const dock = new QDockWidget(QStringLiteral("dock"));
  main.addDockWidget(Qt::LeftDockWidgetArea, dock);
  dock->setWidget(frame);
  main.show();
  ExpectKept("docked");
  dock->setFloating(true);
  ExpectKept("floated");
  dock->setFloating(false);
  ExpectKept("docked again");
  frame->setParent(form.get());
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_P(RehostingTest, FullScreenAloneAndBackKeepEverythingAndItsPlace) {
  auto* const layout = new QHBoxLayout(form.get());
  auto* const left = new QLineEdit(form.get());
  auto* const right = new QLineEdit(form.get());
  frame->setMinimumSize(160, 120);
  layout->addWidget(left);
  layout->addWidget(frame);
  layout->addWidget(right);
  ASSERT_TRUE(WaitUntil([&] { return frame->geometry().left() > left->geometry().right() && frame->width() >= 160; }));
  const QRect place = frame->geometry();
  display.Focus(form->winId());
  ASSERT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
  frame->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));

  frame->SetFullScreen(true);
  EXPECT_TRUE(frame->FullScreen());
  ExpectCoversScreen();
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) << "SDL's flags report it";
  EXPECT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
  ExpectKept("full screen");

  frame->SetFullScreen(false);
  EXPECT_FALSE(frame->FullScreen());
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(WaitUntil([&] { return frame->geometry() == place; })) << "its place in the layout, between the same neighbours";
  EXPECT_EQ(layout->indexOf(frame), 1);
  EXPECT_TRUE(WaitUntil([&] { return frame->hasFocus(); }));
  ExpectKept("back in its place");
  EXPECT_EQ(NewXErrors(), 0);
}

// A program that gives the frame another parent while it is full screen takes it out of full
// screen: the frame stays where it was put, keeping everything, its old place is given up (no
// placeholder left in the form's layout) and nothing stays over the screen; full screen from
// there returns there.
TEST_P(RehostingTest, MovedWhileFullScreenLeavesFullScreenAndStaysWhereItWasPut) {
  auto* const layout = new QHBoxLayout(form.get());
  layout->addWidget(new QLineEdit(form.get()));
  layout->addWidget(frame);
  const int itemsWithFrame = layout->count();
  QWidget other;
  other.setGeometry(200, 150, 420, 320);
  other.show();
  ASSERT_TRUE(WaitUntil([&] { return display.Mapped(other.winId()); }));

  frame->SetFullScreen(true);
  ExpectCoversScreen();
  QWidget* const stage = frame->window();
  ASSERT_NE(stage, form.get());
  const unsigned long stageWindow = stage->winId();
  frame->setParent(&other);
  frame->setGeometry(40, 30, 200, 150);
  frame->show();
  EXPECT_FALSE(frame->FullScreen());
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(layout->count(), itemsWithFrame - 1) << "the frame's old place is given up";
  EXPECT_TRUE(WaitUntil([&] { return !display.Mapped(stageWindow); })) << "the full-screen window stays on the screen";
  ExpectKept("moved while full screen");
  EXPECT_EQ(frame->parentWidget(), &other);

  frame->SetFullScreen(true);
  ExpectCoversScreen();
  frame->SetFullScreen(false);
  EXPECT_TRUE(WaitUntil([&] { return frame->parentWidget() == &other && frame->geometry() == QRect(40, 30, 200, 150); }));
  ExpectKept("full screen and back in the new place");
  frame->setParent(form.get());
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_P(RehostingTest, HostedCodesFullScreenTakesTheFrameThereAndBack) {
  Uint32 asked = 0;
  bool ask = false;
  frame->OnTimer = [&](tk::TObject*) {
    if (ask) SDL_SetWindowFullscreen(window, asked);
    ask = false;
  };
  frame->SetFramerate(50);
  frame->SetActive(true);

  asked = SDL_WINDOW_FULLSCREEN_DESKTOP;
  ask = true;
  EXPECT_TRUE(WaitUntil([&] { return frame->FullScreen(); }));
  ExpectCoversScreen();
  ExpectKept("full screen by hosted code");

  asked = 0;
  ask = true;
  EXPECT_TRUE(WaitUntil([&] { return !frame->FullScreen(); }));
  EXPECT_TRUE(WaitUntil([&] { return frame->parentWidget() == form.get() && frame->pos() == QPoint(20, 0); }));
  ExpectKept("back by hosted code");
  EXPECT_EQ(NewXErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, RehostingTest, ::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL),
                         [](const auto& info) { return info.param == TSdlFrame::rtSoftware ? "software" : "opengl"; });

// The process's resident memory, in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Many moves leave nothing behind: no window on the X server, no widget, no memory (after a
// warm-up, the toolkit's and the drivers' caches filled), and the frame keeps its SDL window.
class RepeatedMovesTest : public FrameTest, public ::testing::WithParamInterface<TSdlFrame::TRendererType> {};

TEST_P(RepeatedMovesTest, LeaveNoWindowWidgetOrMemoryBehind) {
  TSdlFrame* const frame = AddFrame(GetParam());
  ASSERT_TRUE(ShowAndPaint(frame));
  QWidget other;
  other.resize(300, 200);
  other.show();
  xprobe::Display probe;
  ::Display* const display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const auto cycle = [&] {
    frame->setParent(&other);
    frame->show();
    frame->setParent(form.get());
    frame->show();
    frame->SetFullScreen(true);
    frame->SetFullScreen(false);
    testsupport::ProcessEventsFor(std::chrono::milliseconds(0));
  };
  const auto settled = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::ProcessEventsFor(std::chrono::milliseconds(50));
    probe.Sync();
  };
  for (int i = 0; i < 20; ++i) cycle();
  settled();
  const int windowsBefore = CountXWindows(display);
  const qsizetype widgetsBefore = QApplication::allWidgets().size();
  const long residentBefore = ResidentKiB();
  const sdl::TSdlWindowId id = frame->SdlWindow();
  for (int i = 0; i < 100; ++i) cycle();
  settled();
  EXPECT_LE(CountXWindows(display), windowsBefore);
  EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
#ifndef SDLFRAME_SANITIZE  // AddressSanitizer's quarantine keeps freed memory resident
  // A full-screen window's buffer left behind each time would be megabytes a cycle; what the
  // allocator keeps of its own is far below the bound.
  EXPECT_LE(ResidentKiB() - residentBefore, 8 * 1024) << "resident " << residentBefore << " KiB before, " << ResidentKiB() << " after";
#endif
  EXPECT_EQ(frame->SdlWindow(), id);
  EXPECT_EQ(available, 1);
  XCloseDisplay(display);
  EXPECT_EQ(NewXErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, RepeatedMovesTest, ::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL),
                         [](const auto& info) { return info.param == TSdlFrame::rtSoftware ? "software" : "opengl"; });

// A frame deleted while full screen, or with its form, takes its full-screen window along.
TEST_F(FrameTest, DeletingAFullScreenFrameOrItsFormLeavesNoWindowBehind) {
  xprobe::Display probe;
  ::Display* const display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  for (const bool wholeForm : {false, true}) {
    SCOPED_TRACE(wholeForm ? "the form deleted" : "the frame deleted");
    if (!form) {
      form = std::make_unique<QWidget>();
      form->resize(400, 300);
    }
    TSdlFrame* const frame = AddFrame(TSdlFrame::rtSoftware);
    frame->show();
    ASSERT_TRUE(ShowAndPaint(frame));
    probe.Sync();
    const int shown = CountXWindows(display);
    frame->SetFullScreen(true);
    ASSERT_TRUE(WaitUntil([&] { return probe.Mapped(frame->window()->winId()) && frame->window() != form.get(); }));
    if (wholeForm)
      form.reset();
    else
      delete frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // what the message loop does after the handler
    tk::SyncWindowSystem();
    probe.Sync();
    // Gone: the frame's window and the full-screen one (and the form's, with the form); a window
    // manager's frame around the full-screen window goes when it hears of it.
    EXPECT_TRUE(WaitUntil([&] { return CountXWindows(display) <= shown - (wholeForm ? 2 : 1); })) << CountXWindows(display);
  }
  XCloseDisplay(display);
  EXPECT_EQ(NewXErrors(), 0);
}

}  // namespace
