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

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == FInterval) return;
  FInterval = milliseconds;
  Update();
}

void TTimer::SetPeriod(std::chrono::nanoseconds period) {
  if (period == FPeriod) return;
  FPeriod = period;
  Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  Update();
}

std::chrono::nanoseconds TTimer::Period() const {
  return FPeriod.count() > 0 ? FPeriod : std::chrono::nanoseconds(std::chrono::milliseconds(FInterval));
}

// Starts a fresh schedule, or stops, whenever a setting changes.
void TTimer::Update() {
  if (FEnabled && FInterval != 0 && FOnTimer) {
    FStart = std::chrono::steady_clock::now();
    FTicks = 0;
    ScheduleNext();
  } else {
    FTimer.stop();
  }
}

// Arms the timer for the next tick of the schedule: start + (ticks + 1) * period.
void TTimer::ScheduleNext() {
  using namespace std::chrono;
  const nanoseconds period = Period();
  const auto now = steady_clock::now();
  auto due = FStart + period * (FTicks + 1);
  if (now - due > period) {  // far behind (a long handler, a modal loop): no burst of catch-up ticks
    FStart = now;
    FTicks = 0;
    due = now + period;
  }
  const auto wait = duration_cast<microseconds>(due - now).count();
  FTimer.start(static_cast<int>(std::max<std::int64_t>(0, (wait + 500) / 1000)));
}

void TTimer::Tick() {
  ++FTicks;
  ScheduleNext();
  Guarded([this] {
    // A copy: the handler may replace or detach itself.
    if (const TNotifyEvent handler = FOnTimer) handler(this);
  });
}

}  // namespace tk
