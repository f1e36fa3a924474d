/*
 * Builds one form at a time, with a frame or a raster widget in the same place, and times splitter
 * moves, whole repaints and edge resizes on it. Each timed step ends in tk::SyncWindowSystem, so
 * that a figure covers the X server's share and not just Qt's queueing. Both public functions let
 * the first form be destroyed before they build the second, and take the same steps in the same
 * order on each.
 */
#include "sections/containers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "comparison.h"
#include "form_parts.h"
#include "frame/sdl_frame.h"
#include "measure.h"
#include "message_loop.h"
#include "toolkit/window_system.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Width = 1200, Height = 800, Moves = 200;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

enum class ViewKind { Frame, FrameWithNativeAncestors, Raster };

// A tool's main window: a panel of 50 ordinary widgets beside a view, with a splitter between.
struct Form {
  explicit Form(ViewKind kind) {
    // Without a window manager in between, the sizes Resize asks the X server for are applied as
    // given.
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.resize(Width, Height);
    auto* const layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter;
    layout->addWidget(splitter);
    auto* const panel = OrdinaryPanel();
    auto* const pane = new QWidget;
    auto* const paneLayout = new QVBoxLayout(pane);
    if (kind == ViewKind::Raster) {
      paneLayout->addWidget(new RasterView);
    } else {
      frame = new TSdlFrame;
      // Has to come before the window is shown: Qt consults the attribute when it creates the
      // frame's native window, and with it cleared makes the ancestors native too.
      if (kind == ViewKind::FrameWithNativeAncestors) frame->setAttribute(Qt::WA_DontCreateNativeAncestors, false);
      frame->SetRendererType(TSdlFrame::rtSoftware);
      frame->OnTimer = [this](tk::TObject*) {
        // Green alternates between 41 and 40, so no two successive frames ask for the same colour.
        frame->FillColor({20, static_cast<std::uint8_t>(40 + (++frames % 2)), 80, 0}, 255);
        frame->Flip();
      };
      frame->SetFramerate(60);
      frame->SetActive(true);
      paneLayout->addWidget(frame);
    }
    splitter->addWidget(panel);
    splitter->addWidget(pane);
    window.show();
    msgloop::WaitUntil([this] { return window.isVisible() && (!frame || frame->Available()); }, std::chrono::seconds(10));
    msgloop::RunFor(std::chrono::milliseconds(200));
  }

  // Counts descendants only, not the top-level window. internalWinId returns 0 for a widget
  // without a native window, whereas winId would create one and so change the number being
  // counted.
  int NativeWindows() const {
    int count = 0;
    for (const QWidget* widget : window.findChildren<QWidget*>()) count += widget->internalWinId() != 0;
    return count;
  }

  // Owns the widgets below it through Qt's parent chain; splitter and frame are plain pointers
  // into that tree, valid as long as the form.
  QWidget window;
  QSplitter* splitter = nullptr;
  TSdlFrame* frame = nullptr;
  int frames = 0;
};

// The handle moved across and back, as by a drag: each move laid out, painted and on the X server.
// The median move, and the whole drag divided by its moves (what the slower moves add).
struct DragFigures {
  double medianMs = 0;
  double meanMs = 0;
};

DragFigures SplitterDrag(Form& form) {
  std::vector<double> times;
  // The ten moves with negative indexes are a warm-up and leave no timing.
  for (int move = -10; move < Moves; ++move) {
    // A triangle wave of 100 steps: step 0 gives 300, step 50 gives 500, step 99 gives 304, then
    // 300 again. Neighbouring positions differ by 4 pixels, so the handle never stands still or
    // jumps during the drag.
    const int step = (move + 10) % 100;
    const int left = 300 + 4 * (step < 50 ? step : 100 - step);
    const auto start = Clock::now();
    form.splitter->setSizes({left, Width - left});
    // setSizes leaves painting to the event loop; running it here and then waiting for the X
    // server puts both inside the timing.
    QCoreApplication::processEvents();
    tk::SyncWindowSystem();
    if (move >= 0) times.push_back(MillisecondsSince(start));
  }
  double total = 0;
  for (const double time : times) total += time;
  return {Median(times), total / static_cast<double>(times.size())};
}

double FormPaintMs(Form& form) {
  std::vector<double> times;
  for (int paint = -5; paint < 60; ++paint) {
    // Handles what is pending before the clock starts, to keep it out of the timing. repaint
    // paints before it returns, where update would only post a request.
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    form.window.repaint();
    tk::SyncWindowSystem();
    if (paint >= 0) times.push_back(MillisecondsSince(start));
  }
  return Median(times);
}

// Resizing the form as a user drags its edge: the time per step until it is repainted, and the
// area the X server shows unpainted meanwhile (the expose events of all the form's windows, as
// another client that asked for them sees them): what flickers.
struct ResizeFigures {
  double milliseconds = 0;
  double exposedPixels = 0;
};

ResizeFigures Resize(Form& form) {
  // X keeps an event mask per client, so asking for Expose events on a second connection leaves
  // Qt's own selection untouched.
  Display* const display = XOpenDisplay(nullptr);
  // Walks the window tree from the top down, so that native child windows count as well as the
  // form. A window created after the walk is not watched.
  const std::function<void(Window)> watch = [&](Window window) {
    XSelectInput(display, window, ExposureMask);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) watch(children[i]);
    if (children) XFree(children);
  };
  const auto top = static_cast<Window>(form.window.winId());
  watch(top);
  XSync(display, True);  // what was exposed so far is not counted
  std::vector<double> times, exposed;
  for (int step = 0; step < 40; ++step) {
    // Grows from 1000 x 650 to 1190 x 802 over 20 steps, then jumps back and repeats. Each size
    // differs from the one before, so every step is a real resize.
    const int width = Width - 200 + 10 * (step % 20), height = Height - 150 + 8 * (step % 20);
    const auto start = Clock::now();
    XResizeWindow(display, top, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
    // The request bypasses Qt, which learns the new size only from the X server's event; until
    // then there is nothing to lay out or paint.
    msgloop::WaitUntil([&] { return form.window.width() == width && form.window.height() == height; }, std::chrono::seconds(2));
    QCoreApplication::processEvents();
    tk::SyncWindowSystem();
    times.push_back(MillisecondsSince(start));
    // After this round trip the Expose events sent so far are in the local queue, so the loop
    // below collects them for this step and not the next. Two exposes of 100 x 50 add 10000
    // pixels, even where they overlap.
    XSync(display, False);
    double area = 0;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose) area += static_cast<double>(event.xexpose.width) * event.xexpose.height;
    }
    exposed.push_back(area);
  }
  XCloseDisplay(display);
  form.window.resize(Width, Height);
  msgloop::RunFor(std::chrono::milliseconds(100));
  return {Median(times), Median(exposed)};
}

}  // namespace

Section ContainerCost() {
  DragFigures dragFrame, dragRaster;
  double paintFrame = 0, paintRaster = 0;
  {
    // The scope ends this form and its timer before the raster form is built, so the frame's
    // drawing cannot slow the other side's figures.
    Form form(ViewKind::Frame);
    dragFrame = SplitterDrag(form);
    paintFrame = FormPaintMs(form);
  }
  {
    Form form(ViewKind::Raster);
    dragRaster = SplitterDrag(form);
    paintRaster = FormPaintMs(form);
  }
  return CompareSection(
      "The frame in a form: a splitter and 50 ordinary widgets", "with the frame", "raster widget in its place",
      {{"splitter handle moved (median of 200 positions)", dragFrame.medianMs, dragRaster.medianMs, "ms", 1.2},
       {"splitter handle moved (the whole drag per position)", dragFrame.meanMs, dragRaster.meanMs, "ms", 0},
       {"the whole form painted", paintFrame, paintRaster, "ms", 1.1}},
      "A 1200 x 800 form: a panel of 50 ordinary widgets and, split from it, a software frame drawing at 60 frames "
      "per second, against the same form with a Qt raster widget repainting itself at 60 per second in the frame's "
      "place. Per move: the splitter's new sizes laid out, painted and carried out by the X server (the frame's "
      "window placed and cut with it); the frame tells SDL a new size at most once per display frame, so some moves "
      "carry SDL's new framebuffer: the second row spreads them over the drag (no target). Medians.");
}

Section NativeAncestorsCost() {
  double moveFollowed = 0, moveNative = 0, paintFollowed = 0, paintNative = 0;
  ResizeFigures resizeFollowed, resizeNative;
  int windowsFollowed = 0, windowsNative = 0;
  {
    Form form(ViewKind::Frame);
    windowsFollowed = form.NativeWindows();
    moveFollowed = SplitterDrag(form).medianMs;
    paintFollowed = FormPaintMs(form);
    resizeFollowed = Resize(form);
  }
  {
    Form form(ViewKind::FrameWithNativeAncestors);
    windowsNative = form.NativeWindows();
    moveNative = SplitterDrag(form).medianMs;
    paintNative = FormPaintMs(form);
    resizeNative = Resize(form);
  }
  Section section;
  section.title = "Native ancestors (not taken) against following them";
  section.note =
      "The form above with its frame, once with the frame's ancestors made native windows (Qt then makes every "
      "widget beside each ancestor native too) and once as the frame does it, following its ancestors and cutting "
      "its own window to what shows. The last row adds up the expose events of all the form's windows while its "
      "edge is dragged: areas the X server shows unpainted until the program paints them. Information for the "
      "choice recorded in docs/architecture.md, no target.";
  section.columns = {{"measurement", Align::Left}, {"ancestors native"}, {"ancestors followed (the frame)"}, {"ratio"}};
  // The ratio is native over followed, so above 1 the native ancestors cost more: 3 ms against 2
  // ms gives 1.5. A followed value of 0, possible for the exposed area, gives 0 instead of a
  // division by zero.
  const auto row = [&](const std::string& name, double native, double followed, const std::string& unit, int decimals) {
    section.rows.push_back({{name, Fixed(native, decimals) + unit, Fixed(followed, decimals) + unit,
                             Fixed(followed > 0 ? native / followed : 0, 2)}});
  };
  row("native windows in the form", windowsNative, windowsFollowed, "", 0);
  row("splitter handle moved (median per position)", moveNative, moveFollowed, " ms", 3);
  row("the whole form painted", paintNative, paintFollowed, " ms", 3);
  row("form resized by its edge (per step)", resizeNative.milliseconds, resizeFollowed.milliseconds, " ms", 3);
  row("area shown unpainted per resize step", resizeNative.exposedPixels, resizeFollowed.exposedPixels, " px", 0);
  return section;
}
