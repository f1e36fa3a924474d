// A program of someone else's with a software and an OpenGL frame, for tests on other desktops:
// it fills the frames red and green, presents, reads what their windows show from the X server
// and prints what it found, a line each:
//   platform NAME / available SOFTWARE OPENGL / software RRGGBB / opengl RRGGBB / xerrors N
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

#include "frame/sdl_frame.h"
#include "support/gui_test.h"
#include "toolkit/application.h"
#include "toolkit/window_system.h"
#include "x11_probe.h"

int main(int argc, char** argv) {
  tk::TApplication application(argc, argv);
  QWidget form;
  form.setWindowTitle("Window system probe");
  form.resize(240, 120);
  auto* software = new TSdlFrame(&form);
  software->SetRendererType(TSdlFrame::rtSoftware);
  software->setGeometry(0, 0, 120, 120);
  auto* opengl = new TSdlFrame(&form);
  opengl->SetRendererType(TSdlFrame::rtOpenGL);
  opengl->setGeometry(120, 0, 120, 120);
  form.show();
  // Elsewhere than on X11 the frames must stay without a renderer: a second of painting shows it.
  const auto wait = tk::NativeWindowsAreX11() ? std::chrono::seconds(10) : std::chrono::seconds(1);
  testsupport::WaitUntil([&] { return software->Available() && opengl->Available(); }, wait);

  std::printf("platform %s\n", tk::PlatformName().c_str());
  std::printf("available %d %d\n", software->Available(), opengl->Available());
  if (software->Available() && opengl->Available()) {
    software->FillColor({255, 0, 0, 0}, 255);
    software->Flip();
    opengl->FillColor({0, 255, 0, 0}, 255);
    opengl->Flip();
    xprobe::Display display;
    unsigned shown[2] = {};
    const auto read = [&] {
      shown[0] = display.Grab(software->winId()).pixel(60, 60) & 0xffffffu;
      shown[1] = display.Grab(opengl->winId()).pixel(60, 60) & 0xffffffu;
      return shown[0] == 0xff0000u && shown[1] == 0x00ff00u;
    };
    testsupport::WaitUntil(read, std::chrono::seconds(5));
    std::printf("software %06x\nopengl %06x\n", shown[0], shown[1]);
  }
  testsupport::SyncSdlDisplay();
  std::printf("xerrors %d\n", tk::XErrorCount());
  return 0;
}
