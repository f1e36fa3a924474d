#include "timer.h"

#include "guard.h"

namespace tk {

TTimer::TTimer(QObject* owner) : QObject(owner) {
  // A precise timer, so that a 10 ms interval really gives 100 ticks a second.
  FTimer.setTimerType(Qt::PreciseTimer);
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

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  Update();
}

void TTimer::Update() {
  if (FEnabled && FInterval != 0 && FOnTimer) {
    FTimer.start(static_cast<int>(FInterval));
  } else {
    FTimer.stop();
  }
}

void TTimer::Tick() {
  Guarded([this] {
    // A copy: the handler may replace or detach itself.
    if (const TNotifyEvent handler = FOnTimer) handler(this);
  });
}

}  // namespace tk
