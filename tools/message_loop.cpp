/*
 * Runs Qt's event loop in short slices on the calling thread until a condition holds or time runs
 * out.
 */
#include "message_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace msgloop {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so a zero timeout still gets one look.
  while (!condition()) {
    if (clock.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void RunFor(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < duration.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace msgloop
