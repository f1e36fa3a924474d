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
  // The period in whole milliseconds, rounded half to even (a period of 62.5 ms is 62).
  unsigned Interval() const;
  void SetInterval(unsigned milliseconds);
  // The exact tick period, of which Interval is the rounded view (zero, by either call: no ticks).
  // Ticks follow a fixed schedule, so 60 ticks a second stay 60 although 1000 / 60 is no whole
  // number of milliseconds.
  void SetPeriod(std::chrono::nanoseconds period);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent handler);

 private:
  void Update();
  void ScheduleNext();
  void Tick();

  QTimer FTimer;
  bool FEnabled = true;
  std::chrono::nanoseconds FPeriod = std::chrono::seconds(1);  // zero: no ticks
  TNotifyEvent FOnTimer;
  std::chrono::steady_clock::time_point FStart;
  std::int64_t FSlot = 1;  // the slot of the schedule the timer is armed for
};

}  // namespace tk
