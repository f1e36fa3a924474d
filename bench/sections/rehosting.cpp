/*
 * Times how long a software frame takes to show its picture after moving to another top-level
 * window, against a new frame's first picture in that same window. A second X connection polls the
 * pixel in the middle of the frame for the marker colour, so a time ends when the server holds the
 * picture, not when a draw call returns. Both frames draw only in OnAvailable. The loop alternates
 * the two windows, and the medians of both series go into the section.
 */
#include "sections/rehosting.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

#include "frame/sdl_frame.h"
#include "measure.h"
#include "message_loop.h"

#include <X11/Xlib.h>  // after the toolkit's headers, whose names its macros take
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr sdl::TSDL_Color Marker{0x33, 0x66, 0xcc, 0};

// What the X server shows in the middle of the window, as 0xRRGGBB.
unsigned long ShownMiddle(::Display* display, WId window) {
  XWindowAttributes attributes{};
  // XGetImage on an unmapped window raises an X error, so a window that is not viewable reads as
  // 0, which never equals the marker colour.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
  XImage* const image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffffu;
  XDestroyImage(image);
  return pixel;
}

double MillisecondsUntilShown(::Display* display, TSdlFrame& frame, Clock::time_point start) {
  // winId() is asked again at each poll, so a native window replaced during the move is still
  // followed. 0x3366cc is Marker's red, green and blue packed together.
  msgloop::WaitUntil([&] { return ShownMiddle(display, frame.winId()) == 0x3366ccu; });
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

Section RehostingCost() {
  Section section{"A frame moved to another window",
                  "A software frame of 320 x 240 moved between two shown top-level windows with setParent and shown there, "
                  "until the X server shows its picture (the window, renderer and textures are kept: the first paint presents "
                  "what it held), against a fresh frame shown in such a window until its first picture shows (drawn in "
                  "OnAvailable). Medians of 20.",
                  {{"step", Align::Left}, {"median"}, {"ratio"}}};
  ::Display* const display = XOpenDisplay(nullptr);
  if (!display) return section;
  QWidget first, second;
  first.setGeometry(0, 0, 400, 300);
  second.setGeometry(420, 0, 400, 300);
  first.show();
  second.show();
  msgloop::RunFor(std::chrono::milliseconds(200));

  auto* const moved = new TSdlFrame(&first);
  moved->SetRendererType(TSdlFrame::rtSoftware);
  moved->setGeometry(10, 10, 320, 240);
  moved->OnAvailable = [moved](tk::TObject*) {
    moved->FillColor(Marker, 255);
    moved->Flip();
  };
  moved->show();
  // The result is dropped: this wait lets the frame show its first picture before the first timed
  // move.
  MillisecondsUntilShown(display, *moved, Clock::now());

  std::vector<double> moves, fresh;
  for (int i = 0; i < 20; ++i) {
    // The frame starts in first and round 0 targets second, so each round is a real change of
    // window.
    QWidget& target = i % 2 ? first : second;
    const Clock::time_point start = Clock::now();
    moved->setParent(&target);
    // setParent hides a widget, so it has to be shown again.
    moved->show();
    moves.push_back(MillisecondsUntilShown(display, *moved, start));

    std::unique_ptr<TSdlFrame> frame = std::make_unique<TSdlFrame>(&target);
    TSdlFrame* const made = frame.get();
    made->SetRendererType(TSdlFrame::rtSoftware);
    made->setGeometry(10, 10, 320, 240);
    made->OnAvailable = [made](tk::TObject*) {
      made->FillColor(Marker, 255);
      made->Flip();
    };
    // Both frames cover the same rectangle in the same colour, so the kept one is hidden before
    // the fresh one is timed.
    moved->hide();
    msgloop::RunFor(std::chrono::milliseconds(20));
    const Clock::time_point shown = Clock::now();
    made->show();
    fresh.push_back(MillisecondsUntilShown(display, *made, shown));
    frame.reset();
    msgloop::RunFor(std::chrono::milliseconds(20));
  }
  delete moved;
  XCloseDisplay(display);

  const double move = Median(moves), made = Median(fresh);
  section.rows.push_back({{"moved with setParent, to its picture shown", Fixed(move, 2) + " ms", Fixed(move / made, 2)}});
  section.rows.push_back({{"a fresh frame shown, to its first picture", Fixed(made, 2) + " ms", "1.00"}});
  section.bars.push_back({"moved frame / fresh frame", move / made, std::nullopt});
  return section;
}
