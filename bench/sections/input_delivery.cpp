#include "sections/input_delivery.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "comparison.h"
#include "measure.h"

namespace {

constexpr int Deliveries = 2000;

// The motion as the toolkit gets it from the X server, sent to a widget: the frame, or an
// ordinary widget beside it, which measures what the toolkit's own delivery costs any widget.
void widgetMotion(QWidget* widget, int i) {
  const QPointF at(10 + i % 100, 10 + (i / 100) % 100);
  QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// The same motion as the X event SDL reads for its own windows, handed to SDL directly.
void rawMotion(SDL_Window* window, int i) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XEvent event{};
  event.xmotion.type = MotionNotify;
  event.xmotion.display = info.info.x11.display;
  event.xmotion.window = info.info.x11.window;
  event.xmotion.x = 10 + i % 100;
  event.xmotion.y = 10 + (i / 100) % 100;
  event.xmotion.same_screen = True;
  XPutBackEvent(info.info.x11.display, &event);
  SDL_PumpEvents();
}

enum class Side { Frame, Raw, Toolkit };

// Each side delivers `count` motions; SDL's queue is emptied after each batch, as a program
// that polls would.
void deliver(const BenchSurface& software, QWidget* ordinary, Side side, int count) {
  SDL_Window* const window = SDL_GetWindowFromID(software.frame->SdlWindow());
  for (int i = 0; i < count; ++i) {
    if (side == Side::Frame) widgetMotion(software.frame, i);
    if (side == Side::Raw) rawMotion(window, i);
    if (side == Side::Toolkit) widgetMotion(ordinary, i);
  }
}

}  // namespace

std::vector<std::string> InputDeliveryDumps() { return {"InputMotion"}; }

void CountInputDelivery(const BenchSurface& software) {
  // An ordinary widget of the frame's size in the same window, taking motions as the frame does.
  QWidget ordinary(software.frame->window());
  ordinary.setGeometry(software.frame->geometry());
  ordinary.setMouseTracking(true);
  ordinary.show();
  ordinary.lower();
  for (const auto& [side, name] : {std::pair{Side::Frame, "/frame"}, {Side::Raw, "/raw"}, {Side::Toolkit, "/toolkit"}}) {
    deliver(software, &ordinary, side, 50);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    deliver(software, &ordinary, side, Deliveries);
    CALLGRIND_TOGGLE_COLLECT;
    const std::string dump = std::string("InputMotion") + name;  // must outlive the request
    CALLGRIND_DUMP_STATS_AT(dump.c_str());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

Section InputDeliveryTime(const BenchSurface& software) {
  std::vector<double> times[2];
  for (int repetition = 0; repetition < 21; ++repetition)
    for (const bool raw : {false, true}) {
      const auto start = std::chrono::steady_clock::now();
      deliver(software, nullptr, raw ? Side::Raw : Side::Frame, 200);
      const auto elapsed = std::chrono::steady_clock::now() - start;
      times[raw].push_back(std::chrono::duration<double, std::micro>(elapsed).count() / 200);
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
  const double frame = Median(times[0]), raw = Median(times[1]);
  std::printf("input motion: %.2f µs through the frame, %.2f µs directly\n", frame, raw);
  // The target is the frame's own work, at most 2 µs over what SDL needs for the event anyway.
  return CompareSection("Input for hosted SDL code (a pointer motion into SDL's queue)", "through the frame",
                        "X event to SDL directly", {{"per motion", frame, raw, "µs", raw > 0 ? (raw + 2.0) / raw : 0}},
                        "Median of 21 runs of 200 motions each; the target is the frame's own work of at most 2 µs per event.");
}
