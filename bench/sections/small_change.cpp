/*
 * Moves a small box across a large view and back, and times each move on a software frame and on a
 * Qt widget of the same size. BoxAt gives the old and new place for both, so they do the same work
 * at each change. The frame relies on its earlier picture staying in place: the background is
 * filled once, and after that only the two box areas are drawn.
 */
#include "sections/small_change.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <string>
#include <vector>

#include "comparison.h"
#include "frame/sdl_frame.h"
#include "measure.h"
#include "message_loop.h"
#include "toolkit/window_system.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Box = 64, Step = 8;
const QColor Background(20, 40, 80), Marker(240, 200, 40);

// Where the box is at each change: across the view and back, 8 pixels at a time.
QRect BoxAt(int change, int width) {
  // A width of 3840 gives a span of 472 steps and a cycle of 944. Change 472 puts the box at x
  // 3776, flush with the right edge, and change 473 brings it back to 3768. The width must be at
  // least 72, or the span is 0 and the remainder below divides by zero.
  const int span = (width - Box) / Step;
  const int step = change % (2 * span);
  return {(step < span ? step : 2 * span - step) * Step, 100, Box, Box};
}

// Qt's own way: a widget that paints what lies in the region it is asked to repaint.
class QtMarker : public QWidget {
 public:
  QtMarker() { setAttribute(Qt::WA_OpaquePaintEvent); }
  QRect box;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // The event's rectangle bounds both places, and the painter is clipped to the region asked
    // for. The background goes first, or it would cover the box.
    painter.fillRect(event->rect(), Background);
    painter.fillRect(box, Marker);
  }
};

double Milliseconds(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

}  // namespace

Section SmallChange(int width, int height, int changes) {
  QWidget form;
  form.setWindowFlag(Qt::FramelessWindowHint);
  form.resize(width, height);
  auto* const frame = new TSdlFrame(&form);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  frame->SetAlign(TSdlFrame::alClient);
  form.show();
  QtMarker qt;
  qt.setWindowFlag(Qt::FramelessWindowHint);
  qt.resize(width, height);
  qt.show();
  msgloop::WaitUntil([&] { return frame->Available() && qt.isVisible(); }, std::chrono::seconds(10));
  const sdl::TSDL_Color background{20, 40, 80, 0}, marker{240, 200, 40, 0};
  frame->FillColor(background, 255);
  frame->Flip();
  msgloop::RunFor(std::chrono::milliseconds(100));

  std::vector<double> frameTimes, qtTimes;
  for (int change = -10; change < changes; ++change) {  // ten to warm up
    QCoreApplication::processEvents();
    // The offset of 10 makes the warm-up start at BoxAt(0), as a negative change would give a
    // place left of the view. Each new place is the next change's old one.
    const QRect from = BoxAt(change + 10, width), to = BoxAt(change + 11, width);
    auto start = Clock::now();
    // The two places overlap by 56 of 64 pixels, so the old one is cleared first; the other order
    // would wipe out most of the new box.
    frame->DrawBox(TRect{from.x(), from.y(), from.width(), from.height()}, background, 255);
    frame->DrawBox(TRect{to.x(), to.y(), to.width(), to.height()}, marker, 255);
    frame->Flip();
    if (change >= 0) frameTimes.push_back(Milliseconds(Clock::now() - start));

    start = Clock::now();
    // paintEvent reads the box during repaint(), so it is set before the call.
    qt.box = to;
    qt.repaint(QRegion(from) + QRegion(to));
    tk::SyncWindowSystem();  // the X server has shown it, as SDL's present waits for too
    if (change >= 0) qtTimes.push_back(Milliseconds(Clock::now() - start));
  }
  return CompareSection("Small change on a " + std::to_string(width) + " x " + std::to_string(height) + " software frame",
                        "TSdlFrame", "Qt raster widget",
                        {{"64 x 64 box moved by 8 pixels, Flip", Median(frameTimes), Median(qtTimes), "ms", 1.5}},
                        "The old place boxed over in the background colour, the new one drawn and shown; Qt repaints "
                        "the same two areas and flushes them to the X server. Median per change.");
}
