#pragma once
// The message-based timer: its ticks arrive through the message loop like paints and clicks.
// It ticks only while it is enabled, has a non-zero interval and has a handler.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>

#include "events.h"

namespace tk {

class TTimer : public QObject {
 public:
  explicit TTimer(QObject* owner = nullptr);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned milliseconds);
  // An exact tick period overriding the whole-millisecond interval (zero: use the interval).
  // Ticks follow a fixed schedule, so 60 ticks a second stay 60 although 1000 / 60 is no whole
  // number of milliseconds.
  void SetPeriod(std::chrono::nanoseconds period);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent handler);

 private:
  void Update();
  void ScheduleNext();
  void Tick();
  std::chrono::nanoseconds Period() const;

  QTimer FTimer;
  bool FEnabled = true;
  unsigned FInterval = 1000;
  std::chrono::nanoseconds FPeriod{0};
  TNotifyEvent FOnTimer;
  std::chrono::steady_clock::time_point FStart;
  std::int64_t FSlot = 1;  // the slot of the schedule the timer is armed for
};

}  // namespace tk
