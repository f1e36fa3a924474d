#include "sections/container_steps.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "busy_core.h"
#include "form_parts.h"
#include "frame/sdl_frame.h"
#include "measure.h"
#include "message_loop.h"
#include "toolkit/window_system.h"
#include "x11_traffic.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int TimedSteps = 120, CountedSteps = 40, Rounds = 2;
constexpr double QuietTarget = 1.5, BusyTarget = 2.0;

enum class Side { Frames, Widgets };

// A form of the kind a tool has, with views (frames, or painted widgets in their places) inside a
// container, and the step a user's action makes in it.
struct Scene {
  QWidget window;
  std::vector<TSdlFrame*> frames;
  std::vector<RasterView*> painted;
  std::function<void(int)> prepare = [](int) {};  // before a step, not timed
  std::function<void(int)> step;                  // one step of the user's action

  explicit Scene(int width, int height) {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.resize(width, height);
  }

  // A view drawing 60 times a second: a software frame filling itself and presenting, or an
  // ordinary widget painting itself.
  QWidget* View(Side side) {
    if (side == Side::Widgets) return painted.emplace_back(new RasterView);
    auto* const frame = frames.emplace_back(new TSdlFrame);
    frame->SetRendererType(TSdlFrame::rtSoftware);
    frame->OnTimer = [frame, count = 0](tk::TObject*) mutable {
      frame->FillColor({20, static_cast<std::uint8_t>(40 + (++count % 2)), 80, 0}, 255);
      frame->Flip();
    };
    frame->SetFramerate(60);
    frame->SetActive(true);
    return frame;
  }

  void Show() {
    window.show();
    msgloop::WaitUntil([this] { return window.isVisible(); }, std::chrono::seconds(10));
  }
  // Every frame on a shown page has its renderer.
  void WaitForFrames() {
    msgloop::WaitUntil(
        [this] {
          for (const TSdlFrame* frame : frames)
            if (frame->isVisible() && !frame->Available()) return false;
          return true;
        },
        std::chrono::seconds(10));
    msgloop::RunFor(std::chrono::milliseconds(200));
  }

  void SetDrawing(bool drawing) {
    for (TSdlFrame* frame : frames) frame->SetActive(drawing);
    for (RasterView* view : painted) view->SetRunning(drawing);
  }
};

// A position going from 0 to `last` and back, one step at a time.
int Bounce(int step, int last) {
  const int phase = step % (2 * last);
  return phase <= last ? phase : 2 * last - phase;
}

// 20 views of 180 x 120 in a scroll area showing about half of them, scrolled 20 pixels a step.
std::unique_ptr<Scene> ScrollArea(Side side) {
  auto scene = std::make_unique<Scene>(800, 420);
  auto* const layout = new QVBoxLayout(&scene->window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* const area = new QScrollArea;
  layout->addWidget(area);
  auto* const content = new QWidget;
  auto* const grid = new QGridLayout(content);
  for (int i = 0; i < 20; ++i) {
    QWidget* const view = scene->View(side);
    view->setFixedSize(180, 120);
    grid->addWidget(view, i / 4, i % 4);
  }
  area->setWidget(content);
  scene->Show();
  QScrollBar* const bar = area->verticalScrollBar();
  scene->step = [bar](int step) { bar->setValue(20 * Bounce(step, bar->maximum() / 20)); };
  // Every frame once on the screen, for its renderer.
  for (int position = 0; position <= bar->maximum(); position += 40) {
    bar->setValue(position);
    msgloop::RunFor(std::chrono::milliseconds(50));
  }
  bar->setValue(0);
  return scene;
}

// A 1200 x 800 form: a panel of 50 ordinary widgets and, split from it, one view.
struct SplitForm {
  std::unique_ptr<Scene> scene;
  QSplitter* splitter;
};

SplitForm Split(Side side) {
  auto scene = std::make_unique<Scene>(1200, 800);
  auto* const layout = new QHBoxLayout(&scene->window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* const splitter = new QSplitter;
  layout->addWidget(splitter);
  splitter->addWidget(OrdinaryPanel());
  auto* const pane = new QWidget;
  (new QVBoxLayout(pane))->addWidget(scene->View(side));
  splitter->addWidget(pane);
  scene->Show();
  return {std::move(scene), splitter};
}

// The handle moved 4 pixels a step: the view beside it takes another size.
std::unique_ptr<Scene> SplitterHandle(Side side) {
  SplitForm form = Split(side);
  form.scene->step = [splitter = form.splitter](int step) {
    const int left = 300 + 4 * Bounce(step, 50);
    splitter->setSizes({left, 1200 - left});
  };
  return std::move(form.scene);
}

// The form's edge dragged, as a window manager resizes it: another client configures the form,
// and the step ends when the toolkit laid it out at that size.
std::unique_ptr<Scene> FormEdge(Side side) {
  SplitForm form = Split(side);
  Scene& scene = *form.scene;
  scene.step = [&scene, display = std::shared_ptr<Display>(XOpenDisplay(nullptr), XCloseDisplay)](int step) {
    const int width = 1000 + 10 * Bounce(step, 20), height = 650 + 8 * Bounce(step, 20);
    XResizeWindow(display.get(), static_cast<Window>(scene.window.winId()), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(display.get(), False);
    msgloop::WaitUntil([&] { return scene.window.width() == width && scene.window.height() == height; },
                       std::chrono::seconds(2));
  };
  return std::move(form.scene);
}

// A tab widget whose first page holds ordinary widgets and whose second 4 views: the step shows
// the second page (the first is shown again before it, untimed).
std::unique_ptr<Scene> TabSwitch(Side side) {
  auto scene = std::make_unique<Scene>(1000, 700);
  auto* const layout = new QVBoxLayout(&scene->window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* const tabs = new QTabWidget;
  layout->addWidget(tabs);
  tabs->addTab(OrdinaryPanel(), QStringLiteral("properties"));
  auto* const page = new QWidget;
  auto* const grid = new QGridLayout(page);
  for (int i = 0; i < 4; ++i) grid->addWidget(scene->View(side), i / 2, i % 2);
  tabs->addTab(page, QStringLiteral("views"));
  tabs->setCurrentIndex(1);
  scene->Show();
  scene->WaitForFrames();
  scene->prepare = [tabs](int) {
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    tk::SyncWindowSystem();
  };
  scene->step = [tabs](int) { tabs->setCurrentIndex(1); };
  return scene;
}

// An MDI area with a sub-window of ordinary widgets and one holding a view, moved 8 pixels a step.
std::unique_ptr<Scene> MdiSubWindow(Side side) {
  auto scene = std::make_unique<Scene>(1200, 800);
  auto* const layout = new QVBoxLayout(&scene->window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* const area = new QMdiArea;
  layout->addWidget(area);
  QMdiSubWindow* const panel = area->addSubWindow(OrdinaryPanel());
  panel->setGeometry(0, 0, 420, 500);
  QMdiSubWindow* const holder = area->addSubWindow(scene->View(side));
  holder->setGeometry(440, 100, 400, 300);
  scene->Show();
  holder->raise();
  scene->step = [holder](int step) { holder->move(440 + 8 * Bounce(step, 40), 100); };
  return scene;
}

// A drag of the splitter's handle as a user makes it, a move every 8 ms, beside a frame drawing 60
// times a second: how many sizes SDL was told (each a framebuffer SDL makes anew), and how long the
// drag took (a move that takes longer than 8 ms delays the next).
struct DragSizes {
  int sizes = 0;
  double milliseconds = 0;
};

DragSizes SizesToldInDrag() {
  const auto scene = SplitterHandle(Side::Frames);
  scene->WaitForFrames();
  struct Count {
    Uint32 window;
    int sizes = 0;
  } count{scene->frames.front()->SdlWindow()};
  const SDL_EventFilter watch = [](void* data, SDL_Event* event) {
    auto* const counted = static_cast<Count*>(data);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        event->window.windowID == counted->window)
      ++counted->sizes;
    return 1;
  };
  ::SDL_AddEventWatch(watch, &count);
  const auto start = Clock::now();
  for (int move = 0; move < 300; ++move) {
    const auto next = Clock::now() + std::chrono::milliseconds(8);
    scene->step(move);
    msgloop::WaitUntil([&] { return Clock::now() >= next; }, std::chrono::milliseconds(8));
  }
  const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  msgloop::RunFor(std::chrono::milliseconds(100));
  ::SDL_DelEventWatch(watch, &count);
  return {count.sizes, milliseconds};
}

struct Scenario {
  std::string name;
  std::function<std::unique_ptr<Scene>(Side)> make;
};

// Times per step: the change made, its events handled, the toolkit's connection synced with the
// X server (SDL's presents sync its own).
std::vector<double> TimeSteps(Scene& scene) {
  std::vector<double> times;
  for (int step = -10; step < TimedSteps; ++step) {
    scene.prepare(step);
    const auto start = Clock::now();
    scene.step(step);
    QCoreApplication::processEvents();
    tk::SyncWindowSystem();
    if (step >= 0) times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return times;
}

// Paints of frames, each a present of the whole frame: SDL hears of every one (EXPOSED).
int ExposeWatch(void* data, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED) ++*static_cast<int*>(data);
  return 1;
}

struct Counts {
  TX11Traffic traffic;
  double paints = 0;
};

// What a step asks of the X server, and the frames' paints, the views' drawing paused (the
// measurement's own sync left out).
Counts CountSteps(Scene& scene, const TX11TrafficMeter& meter) {
  scene.SetDrawing(false);
  msgloop::RunFor(std::chrono::milliseconds(100));
  int paints = 0;
  ::SDL_AddEventWatch(ExposeWatch, &paints);
  TX11Traffic total;
  for (int step = 0; step < CountedSteps; ++step) {
    scene.prepare(step);
    const TX11Traffic before = meter.Now();
    scene.step(step);
    QCoreApplication::processEvents();
    tk::SyncWindowSystem();
    const TX11Traffic spent = meter.Now() - before;
    total = {total.toolkitRequests + spent.toolkitRequests - 1, total.sdlRequests + spent.sdlRequests,
             total.toolkitRoundTrips + spent.toolkitRoundTrips - 1, total.sdlRoundTrips + spent.sdlRoundTrips};
  }
  ::SDL_DelEventWatch(ExposeWatch, &paints);
  scene.SetDrawing(true);
  return {total / CountedSteps, static_cast<double>(paints) / CountedSteps};
}

Display* SdlDisplayOf(const Scene& scene) {
  for (const TSdlFrame* frame : scene.frames) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* const window = ::SDL_GetWindowFromID(frame->SdlWindow());
    if (window && ::SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return info.info.x11.display;
  }
  return nullptr;
}

struct Figures {
  double quiet[2] = {};  // by side: median ms per step
  double busy[2] = {};
  Counts counts[2];
};

Figures Measure(const Scenario& scenario) {
  Figures figures;
  Display* sdl = nullptr;
  for (const bool busy : {false, true}) {
    std::vector<double> times[2];
    std::optional<TBusyCore> load;
    if (busy) load.emplace();
    // The sides alternate, so that both meet the same changes of the machine's load.
    for (int round = 0; round < Rounds; ++round)
      for (const Side side : {Side::Frames, Side::Widgets}) {
        const auto scene = scenario.make(side);
        scene->WaitForFrames();
        const std::vector<double> measured = TimeSteps(*scene);
        auto& all = times[static_cast<int>(side)];
        all.insert(all.end(), measured.begin(), measured.end());
        if (!sdl) sdl = SdlDisplayOf(*scene);
        if (!busy && round == 0)
          figures.counts[static_cast<int>(side)] = CountSteps(*scene, TX11TrafficMeter(tk::ToolkitConnection(), sdl));
      }
    for (const int side : {0, 1}) (busy ? figures.busy : figures.quiet)[side] = Median(times[side]);
  }
  return figures;
}

std::string Traffic(double toolkit, double sdl, double widgets) {
  return Fixed(toolkit, 1) + " + " + Fixed(sdl, 1) + " / " + Fixed(widgets, 1);
}

}  // namespace

Section ContainerSteps() {
  const Scenario scenarios[] = {
      {"scroll area of 20 frames scrolled 20 px", ScrollArea},
      {"splitter handle moved beside a frame", SplitterHandle},
      {"form resized by its edge", FormEdge},
      {"tab switched to a page of 4 frames", TabSwitch},
      {"MDI sub-window holding a frame moved", MdiSubWindow},
  };
  Section section;
  section.title = "Steps in containers: frames against painted widgets, quiet and with one core busy";
  section.note =
      "Each form twice, once with software frames drawing 60 times a second and once with ordinary widgets "
      "painting themselves 60 times a second in the frames' places, the two alternating, " +
      std::to_string(Rounds) + " rounds of " + std::to_string(TimedSteps) +
      " steps each; a step is the change made, its events handled and the toolkit's connection synced with the X "
      "server; medians in ms. The second set of columns again with another process keeping one core busy, "
      "started by the benchmark. Requests and round trips per step, the drawing paused: the toolkit's "
      "connection + SDL's with frames / the toolkit's with widgets (the step's sync left out); and the frames' paints per "
      "step, each a present of a whole frame.";
  section.columns = {{"step", Align::Left}, {"frames"},           {"widgets"},        {"ratio"},
                     {"frames, busy"},      {"widgets, busy"},    {"ratio, busy"},    {"X requests"},
                     {"round trips"},       {"frame paints"}};
  for (const Scenario& scenario : scenarios) {
    const Figures f = Measure(scenario);
    const double quiet = f.quiet[0] / f.quiet[1], busy = f.busy[0] / f.busy[1];
    const TX11Traffic& frames = f.counts[0].traffic;
    const TX11Traffic& widgets = f.counts[1].traffic;
    section.rows.push_back(
        {{scenario.name, Fixed(f.quiet[0], 3), Fixed(f.quiet[1], 3), Fixed(quiet, 2), Fixed(f.busy[0], 3),
          Fixed(f.busy[1], 3), Fixed(busy, 2),
          Traffic(frames.toolkitRequests, frames.sdlRequests, widgets.toolkitRequests + widgets.sdlRequests),
          Traffic(frames.toolkitRoundTrips, frames.sdlRoundTrips, widgets.toolkitRoundTrips + widgets.sdlRoundTrips),
          Fixed(f.counts[0].paints, 1)},
         "<= " + Fixed(QuietTarget, 1) + " quiet, <= " + Fixed(BusyTarget, 1) + " busy",
         quiet <= QuietTarget && busy <= BusyTarget});
    section.bars.push_back({scenario.name, quiet, QuietTarget});
    section.bars.push_back({scenario.name + ", one core busy", busy, BusyTarget});
  }
  const DragSizes drag = SizesToldInDrag();
  section.note += " In a drag of the splitter's handle beside a frame drawing 60 times a second, 300 moves 8 ms "
                  "apart (" + Fixed(drag.milliseconds, 0) + " ms in all), SDL was told " + std::to_string(drag.sizes) +
                  " sizes, each a framebuffer it makes anew: at most one per display frame (" +
                  Fixed(drag.milliseconds / (1000.0 / 60), 0) + " in the drag).";
  return section;
}
