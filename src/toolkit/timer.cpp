#include "timer.h"

#include "guard.h"

namespace tk {

TTimer::TTimer(QObject* owner) : QObject(owner) {
  // A precise timer, so that a 10 ms interval really gives 100 ticks a second.
  FTimer.setTimerType(Qt::PreciseTimer);
  FTimer.setSingleShot(true);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void TTimer::SetEnabled(bool value) {
  FEnabled = value;
  Update();
}

unsigned TTimer::Interval() const {
  return static_cast<unsigned>(std::chrono::round<std::chrono::milliseconds>(FPeriod).count());
}

void TTimer::SetInterval(unsigned milliseconds) { SetPeriod(std::chrono::milliseconds(milliseconds)); }

void TTimer::SetPeriod(std::chrono::nanoseconds period) {
  if (period.count() < 0) period = std::chrono::nanoseconds(0);
  if (period == FPeriod) return;
  FPeriod = period;
  Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  Update();
}

// Starts a fresh schedule, or stops, whenever a setting changes.
void TTimer::Update() {
  if (FEnabled && FPeriod.count() > 0 && FOnTimer) {
    FStart = std::chrono::steady_clock::now();
    FSlot = 1;
    ScheduleNext();
  } else {
    FTimer.stop();
  }
}

// Arms the timer for the next slot of the schedule still ahead: start + slot * period. A tick
// that came late (a long handler of another control, a modal loop) is followed by the next slot
// in the schedule; the slots missed meanwhile are skipped, never fired back to back, so no control
// gets a burst of ticks after someone else was busy.
void TTimer::ScheduleNext() {
  using namespace std::chrono;
  const nanoseconds period = FPeriod;
  const auto now = steady_clock::now();
  if (FStart + period * FSlot <= now) FSlot = (now - FStart) / period + 1;
  // Rounded up to whole milliseconds, Qt's precision: a tick never comes before its slot, so no
  // stretch of time ever holds more ticks than slots (one rounded down could come early and land
  // beside the next slot's tick). Ticks come up to a millisecond late instead.
  const auto wait = duration_cast<microseconds>(FStart + period * FSlot - now).count();
  FTimer.start(static_cast<int>((wait + 999) / 1000));
}

void TTimer::Tick() {
  ++FSlot;
  ScheduleNext();
  Guarded([this] {
    // A copy: the handler may replace or detach itself.
    if (const TNotifyEvent handler = FOnTimer) handler(this);
  });
}

}  // namespace tk
