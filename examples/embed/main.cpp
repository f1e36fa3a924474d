// A program of someone else's: a resizable Qt form that a TSdlFrame fills (Align client), with a
// box crossing it at 60 frames per second. With --frames N it resizes its form halfway through,
// closes itself after N frames, and fails unless the frame followed the form (used by the
// project's tests).
#include <QWidget>

#include <cstdio>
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
  frame->SetAlign(TSdlFrame::alClient);
  frame->SetRendererType(TSdlFrame::rtOpenGL);
  int shown = 0;
  bool followed = true;
  frame->OnTimer = [&](tk::TObject*) {
    const int w = frame->width(), h = frame->height();
    frame->FillColor({20, 40, 80, 0}, 255);
    frame->DrawBox(TRect{(shown * 4) % std::max(1, w - 40), h / 2 - 20, 40, 40}, {250, 200, 40, 0}, 255);
    frame->Flip();
    ++shown;
    if (shown == frames / 2) form.resize(400, 300);
    if (shown == frames) {
      followed = frame->geometry() == form.rect();
      form.close();
    }
  };
  frame->SetFramerate(60);
  frame->SetActive(true);
  const int status = application.Run(form);
  if (!followed) std::fprintf(stderr, "the frame did not follow its form\n");
  return followed ? status : 1;
}
