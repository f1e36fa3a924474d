// Dear ImGui, unmodified, on a TSdlFrame on a Qt form, beside a Qt label that shows the ImGui
// button's click count and a Qt button that resets it. ImGui's usual loop runs from the frame's
// OnTimer on the frame's own SDL window; the frame follows the form's size (a Qt layout). "Pop out"
// moves the frame to a window of its own and "Pop back" returns it to the form: ImGui goes on
// on the same SDL window, renderer and OpenGL context, with everything it holds (where the user
// moved its panel, what was typed).
//
//   --opengl3        ImGui draws with its OpenGL 3 backend on an OpenGL context of the program's
//                    own (the frame of type OpenGL); without it, with the frame's SDL renderer
//                    (the frame of type software)
//   --scale-to-ratio ImGui's font and sizes are scaled by the frame's pixel ratio, so that the
//                    panel has its usual size beside the Qt widgets on a HiDPI screen
//   --report         the program writes its state to stdout, for tests that drive it through the
//                    X server: "window <X id of the frame>" and "popout <x> <y>" (the middle of
//                    the Pop out button in the form's window, in pixels) once shown, "rect <name>
//                    <x0> <y0> <x1> <y1>" for the panel's title bar and each ImGui item after the
//                    first ImGui frame and whenever they move (in the frame's pixels), "host <X id
//                    of the frame's top-level window> window=<SDL_Window*> renderer=<SDL_Renderer*>
//                    context=<current SDL_GLContext>" at the first ImGui frame and after each move
//                    of the frame, and "state clicks=<n> slider=<n> scroll=<n> active=<widget held
//                    or typed into, window, or none> text=<text>" at the start and whenever it changes
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "frame/sdl_frame.h"
#include "imgui_host.h"
#include "opengl3_host.h"
#include "panel.h"
#include "sdl_renderer_host.h"
#include "toolkit/application.h"

namespace {

struct Options {
  bool openGL3 = false;
  bool scaleToRatio = false;
  bool report = false;
};

// The program's own options; the toolkit has taken its own out of argv already.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--opengl3") == 0) {
      options.openGL3 = true;
    } else if (std::strcmp(argv[i], "--scale-to-ratio") == 0) {
      options.scaleToRatio = true;
    } else if (std::strcmp(argv[i], "--report") == 0) {
      options.report = true;
    } else {
      std::fprintf(stderr, "imgui_example: unknown option %s (options: --opengl3 --scale-to-ratio --report)\n", argv[i]);
      return std::nullopt;
    }
  }
  return options;
}

void Report(const PanelState& state) {
  std::printf("state clicks=%d slider=%d scroll=%d active=%s text=%s\n", state.clicks, state.slider, state.scroll,
              state.active.c_str(), state.text.c_str());
  std::fflush(stdout);
}

// What ImGui draws with, as seen after one of its frames: the same after every move of the frame.
void ReportHost(const TSdlFrame& frame) {
  SDL_Window* const window = SDL_GetWindowFromID(frame.SdlWindow());
  std::printf("host %lu window=%p renderer=%p context=%p\n", static_cast<unsigned long>(frame.window()->winId()),
              static_cast<void*>(window), static_cast<void*>(SDL_GetRenderer(window)), SDL_GL_GetCurrentContext());
  std::fflush(stdout);
}

void Report(const std::vector<ItemRect>& rects) {
  for (const ItemRect& r : rects) std::printf("rect %s %d %d %d %d\n", r.name.c_str(), r.x0, r.y0, r.x1, r.y1);
  std::fflush(stdout);
}

// SDL measures the frame's window in pixels, and ImGui lays out in SDL's units: scaled by the
// frame's pixel ratio, ImGui's usual sizes come out in the frame's units, as the Qt widgets' do.
float ImGuiScale(const TSdlFrame& frame, const Options& options) {
  return static_cast<float>(options.scaleToRatio ? frame.devicePixelRatioF() : 1.0);
}

// ImGui on the frame's window, once the frame has made its renderer: the SDL renderer backend
// draws with that renderer, the OpenGL 3 backend with a context of its own on the same window.
std::unique_ptr<ImGuiHost> HostOn(TSdlFrame& frame, bool openGL3, float scale) {
  SDL_Window* const window = SDL_GetWindowFromID(frame.SdlWindow());
  if (openGL3) return std::make_unique<ImGuiOnOpenGL3>(window, scale);
  return std::make_unique<ImGuiOnSdlRenderer>(window, SDL_GetRenderer(window), scale);
}

}  // namespace

int main(int argc, char** argv) {
  tk::TApplication application(argc, argv);
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  QWidget form;
  form.setWindowTitle("ImGui on a frame");
  form.resize(540, 320);
  auto* layout = new QHBoxLayout(&form);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(15);
  auto* frame = new TSdlFrame(&form);
  frame->SetRendererType(options->openGL3 ? TSdlFrame::rtOpenGL : TSdlFrame::rtSoftware);
  layout->addWidget(frame, 1);
  auto* side = new QVBoxLayout;
  layout->addLayout(side);
  auto* clicks = new QLabel("Clicks: 0", &form);
  clicks->setFixedWidth(140);
  side->addWidget(clicks);
  auto* reset = new QPushButton("Reset", &form);
  side->addWidget(reset);
  auto* popOut = new QPushButton("Pop out", &form);
  side->addWidget(popOut);
  side->addStretch();
  // The frame's own window, beside the form's side column (the form's left part, where the frame
  // was, lies under it).
  QWidget popped;
  popped.setWindowTitle("ImGui popped out");
  popped.setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its form
  auto* poppedLayout = new QVBoxLayout(&popped);
  poppedLayout->setContentsMargins(0, 0, 0, 0);
  QObject::connect(popOut, &QPushButton::clicked, [&] {
    if (frame->window() == &form) {
      const QSize size = frame->size();
      poppedLayout->addWidget(frame);
      popped.move(form.geometry().topLeft() + QPoint(20, 40));
      popped.resize(size);
      popped.show();
      popOut->setText("Pop back");
    } else {
      layout->insertWidget(0, frame, 1);
      popped.hide();
      popOut->setText("Pop out");
    }
  });

  std::optional<Panel> panel;  // made with ImGui, at its scale
  std::unique_ptr<ImGuiHost> imgui;  // made once the frame has its renderer
  std::optional<PanelState> shown;
  std::vector<ItemRect> placed;
  const QWidget* hostShown = nullptr;
  QObject::connect(reset, &QPushButton::clicked, [&] {
    if (panel) panel->ResetClicks();
  });
  frame->OnTimer = [&](tk::TObject*) {
    if (!imgui) {
      if (!frame->Available()) return;
      const float scale = ImGuiScale(*frame, *options);
      try {
        imgui = HostOn(*frame, options->openGL3, scale);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "imgui_example: %s\n", error.what());
        frame->SetActive(false);
        QCoreApplication::exit(1);
        return;
      }
      // The first tick lays the panel out; its state is reported from the next one on.
      panel.emplace(scale);
      imgui->RunFrame([&] { panel->Draw(); });
      placed = panel->Rects();
      hostShown = frame->window();
      if (options->report) {
        Report(placed);
        ReportHost(*frame);
        const QPoint button = popOut->mapTo(&form, popOut->rect().center()) * form.devicePixelRatioF();
        std::printf("popout %d %d\n", button.x(), button.y());
        std::fflush(stdout);
      }
      return;
    }
    imgui->RunFrame([&] { panel->Draw(); });
    if (options->report && panel->Rects() != placed) Report(panel->Rects());
    placed = panel->Rects();
    if (options->report && frame->window() != hostShown) ReportHost(*frame);
    hostShown = frame->window();
    const PanelState state = panel->State();
    if (state == shown) return;
    shown = state;
    clicks->setText(QStringLiteral("Clicks: %1").arg(state.clicks));
    if (options->report) Report(state);
  };
  frame->SetFramerate(60);
  frame->SetActive(true);
  if (options->report) {
    std::printf("window %lu\n", static_cast<unsigned long>(frame->winId()));
    std::fflush(stdout);
  }
  const int status = application.Run(form);
  imgui.reset();  // before the frame and its renderer go
  if (frame->window() != &form) layout->insertWidget(0, frame, 1);  // the form owns it
  return status;
}
