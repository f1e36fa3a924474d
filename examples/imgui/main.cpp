// Dear ImGui, unmodified, on a TSdlFrame on a Qt form, beside a Qt label that shows the ImGui
// button's click count and a Qt button that resets it. ImGui's usual loop runs from the frame's
// OnTimer on the frame's own SDL window and renderer.
//
// With --report the program writes its state to stdout, for tests that drive it through the X
// server: "window <X id of the frame>" once shown, "rect <name> <x0> <y0> <x1> <y1>" for each ImGui
// item after the first ImGui frame (in the frame's pixels), and
// "state clicks=<n> slider=<n> scroll=<n> active=<widget held or typed into, or none> text=<text>" at
// the start and whenever it changes.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "frame/sdl_frame.h"
#include "imgui_host.h"
#include "panel.h"
#include "toolkit/application.h"

namespace {

void Report(const PanelState& state) {
  std::printf("state clicks=%d slider=%d scroll=%d active=%s text=%s\n", state.clicks, state.slider, state.scroll,
              state.active.c_str(), state.text.c_str());
  std::fflush(stdout);
}

void Report(const std::vector<ItemRect>& rects) {
  for (const ItemRect& r : rects) std::printf("rect %s %d %d %d %d\n", r.name.c_str(), r.x0, r.y0, r.x1, r.y1);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool reporting = argc > 1 && std::strcmp(argv[1], "--report") == 0;
  tk::TApplication application(argc, argv);
  QWidget form;
  form.setWindowTitle("ImGui on a frame");
  form.resize(540, 320);
  auto* frame = new TSdlFrame(&form);
  frame->setGeometry(10, 10, 360, 300);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  auto* clicks = new QLabel("Clicks: 0", &form);
  clicks->setGeometry(385, 20, 140, 30);
  auto* reset = new QPushButton("Reset", &form);
  reset->setGeometry(385, 60, 140, 30);

  Panel panel;
  std::unique_ptr<ImGuiHost> imgui;  // made once the frame has its renderer
  std::optional<PanelState> shown;
  QObject::connect(reset, &QPushButton::clicked, [&] { panel.ResetClicks(); });
  frame->OnTimer = [&](tk::TObject*) {
    if (!imgui) {
      SDL_Window* const window = SDL_GetWindowFromID(frame->SdlWindow());
      SDL_Renderer* const renderer = window ? SDL_GetRenderer(window) : nullptr;
      if (!renderer) return;
      // The first tick lays the panel out; its state is reported from the next one on.
      imgui = std::make_unique<ImGuiHost>(window, renderer);
      imgui->RunFrame([&] { panel.Draw(); });
      if (reporting) Report(panel.Rects());
      return;
    }
    imgui->RunFrame([&] { panel.Draw(); });
    const PanelState state = panel.State();
    if (state == shown) return;
    shown = state;
    clicks->setText(QStringLiteral("Clicks: %1").arg(state.clicks));
    if (reporting) Report(state);
  };
  frame->SetFramerate(60);
  frame->SetActive(true);
  if (reporting) {
    std::printf("window %lu\n", static_cast<unsigned long>(frame->winId()));
    std::fflush(stdout);
  }
  const int status = application.Run(form);
  imgui.reset();  // before the frame and its renderer go
  return status;
}
