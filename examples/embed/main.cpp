// A program of someone else's: a Qt form with a TSdlFrame that animates a box at 60 frames per
// second. With --frames N it closes itself after N frames (used by the project's tests).
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include "frame/sdl_frame.h"
#include "toolkit/application.h"

int main(int argc, char** argv) {
  const int frames = argc > 2 && std::strcmp(argv[1], "--frames") == 0 ? std::atoi(argv[2]) : 0;
  tk::TApplication application(argc, argv);
  QWidget form;
  form.setWindowTitle("Embedded SDL frame");
  form.resize(320, 240);
  auto* frame = new TSdlFrame(&form);
  frame->setGeometry(0, 0, 320, 240);
  frame->SetRendererType(TSdlFrame::rtOpenGL);
  int shown = 0;
  frame->OnTimer = [&](tk::TObject*) {
    frame->FillColor({20, 40, 80, 0}, 255);
    frame->DrawBox(TRect{(shown * 4) % 280, 100, 40, 40}, {250, 200, 40, 0}, 255);
    frame->Flip();
    if (++shown == frames) form.close();
  };
  frame->SetFramerate(60);
  frame->SetActive(true);
  return application.Run(form);
}
