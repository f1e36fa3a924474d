// Start-up probe: prints one line on standard output right after the first present on a native
// child window, then quits. "frame" places a TSdlFrame on a form; "bare" wraps the same kind of
// native child window with raw SDL 2 and presents once.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "frame/sdl_frame.h"
#include "toolkit/application.h"

namespace {

void presented() {
  std::printf("presented\n");
  std::fflush(stdout);
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

class BareSurface : public QWidget {
 public:
  explicit BareSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  ~BareSurface() override {
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
    if (FWindow) SDL_DestroyWindow(FWindow);
  }
  QPaintEngine* paintEngine() const override { return nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!FRenderer) {
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      SDL_InitSubSystem(SDL_INIT_VIDEO);
      FWindow = SDL_CreateWindowFrom(reinterpret_cast<const void*>(winId()));
      FRenderer = FWindow ? SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    if (!FRenderer) return;
    SDL_RenderPresent(FRenderer);
    if (!FDone) {
      FDone = true;
      presented();
    }
  }

 private:
  SDL_Window* FWindow = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  bool FDone = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  tk::TApplication application(argc, argv);
  QWidget form;
  form.resize(346, 496);
  if (bare) {
    (new BareSurface(&form))->setGeometry(0, 0, 192, 496);
  } else {
    auto* frame = new TSdlFrame(&form);
    frame->setGeometry(0, 0, 192, 496);
    frame->SetRendererType(TSdlFrame::rtSoftware);
    // OnAvailable runs inside the first paint, right before its present; the line goes out
    // once that paint is done.
    frame->OnAvailable = [](tk::TObject*) { QTimer::singleShot(0, qApp, presented); };
  }
  return application.Run(form);
}
