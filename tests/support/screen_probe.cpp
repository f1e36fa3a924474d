// A form with one frame (software or OpenGL, the first argument), for a desktop with two screens
// of pixel ratios 1 and 2: it moves the form to the second screen and back, without resizing
// anything, and after each move draws a 50 x 30 box at (10, 10) on a white frame and prints what
// the frame's window shows, read from the X server, a line each:
//   screens N
//   ratio R window WxH target WxH resized N box RRGGBB corner RRGGBB beyond RRGGBB last RRGGBB display D told T
// "box" is the box's far corner, "beyond" the pixel past it, "last" the window's last pixel;
// "display" is SDL's display of the frame's window, "told" the display of the last
// SDL_WINDOWEVENT_DISPLAY_CHANGED hosted code polled since the move (-1: none).
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "binding/sdl_13.h"
#include "binding/sdl_additions.h"
#include "frame/sdl_frame.h"
#include "support/gui_test.h"
#include "toolkit/application.h"
#include "x11_probe.h"

namespace {

unsigned At(const QImage& image, double x, double y) {
  return image.pixel(static_cast<int>(x), static_cast<int>(y)) & 0xffffffu;
}

}  // namespace

int main(int argc, char** argv) {
  tk::TApplication application(argc, argv);
  const bool opengl = argc > 1 && std::strcmp(argv[1], "opengl") == 0;
  const QList<QScreen*> screens = QGuiApplication::screens();
  std::printf("screens %d\n", static_cast<int>(screens.size()));
  if (screens.size() < 2) return 1;

  // Placed where the program puts it, whatever the window manager would choose.
  QWidget form(nullptr, Qt::Window | Qt::X11BypassWindowManagerHint);
  form.setWindowTitle("Screen probe");
  form.resize(200, 150);
  form.move(screens[0]->geometry().topLeft() + QPoint(30, 30));
  auto* frame = new TSdlFrame(&form);
  frame->SetRendererType(opengl ? TSdlFrame::rtOpenGL : TSdlFrame::rtSoftware);
  frame->setGeometry(20, 20, 100, 80);
  int resized = 0;
  frame->OnResize = [&](tk::TObject*) { ++resized; };
  form.show();
  if (!testsupport::WaitUntil([&] { return frame->Available(); }, std::chrono::seconds(10))) return 2;
  resized = 0;  // the frame's first size

  xprobe::Display display;
  bool first = true;
  SDL_Window* const window = ::SDL_GetWindowFromID(frame->SdlWindow());
  ::SDL_PumpEvents();
  ::SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (QScreen* const screen : {screens[0], screens[1], screens[0]}) {
    const double ratio = screen->devicePixelRatio();
    form.move(screen->geometry().topLeft() + QPoint(30, 30));
    // The move is done once the frame's window has the size in pixels of the new density and,
    // after a change of screen, OnResize came (right after the toolkit is done with the change).
    const auto followed = [&] {
      const xprobe::Geometry window = display.GeometryOf(frame->winId());
      return frame->devicePixelRatioF() == ratio && window.width == qRound(100 * ratio) &&
             window.height == qRound(80 * ratio) && (first || resized > 0);
    };
    testsupport::WaitUntil(followed, std::chrono::seconds(10));
    // Hosted code polls: the display it is told of, once SDL knows the window is on that screen.
    int told = -1;
    const int expected = first ? 0 : (screen == screens[1] ? 1 : 0);
    testsupport::WaitUntil([&] {
      SDL_Event event;
      while (::SDL_PollEvent(&event))
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) told = event.window.data1;
      return first || told == expected;
    }, std::chrono::seconds(5));
    frame->FillColor({255, 255, 255, 0}, 255);
    frame->DrawBox(TRect{10, 10, 50, 30}, {255, 0, 0, 0}, 255);
    sdl::SDL_SelectRenderer(frame->SdlWindow());
    const sdl::TSdlSize target = sdl::RenderOutputSize();
    frame->Flip();
    const xprobe::Geometry placed = display.GeometryOf(frame->winId());
    QImage shown;
    // The last pixel is white once the present has reached the screen.
    testsupport::WaitUntil([&] {
      shown = display.Grab(frame->winId());
      return !shown.isNull() && At(shown, shown.width() - 1, shown.height() - 1) == 0xffffffu &&
             At(shown, 10 * ratio, 10 * ratio) == 0xff0000u;
    });
    if (shown.isNull()) return 3;
    std::printf("ratio %g window %dx%d target %dx%d resized %d box %06x corner %06x beyond %06x last %06x display %d told %d\n",
                ratio, placed.width, placed.height, target.w, target.h, resized, At(shown, 10 * ratio, 10 * ratio),
                At(shown, 60 * ratio - 1, 40 * ratio - 1), At(shown, 60 * ratio, 40 * ratio),
                At(shown, shown.width() - 1, shown.height() - 1), ::SDL_GetWindowDisplayIndex(window), told);
    resized = 0;
    first = false;
  }
  std::fflush(stdout);
  return 0;
}
