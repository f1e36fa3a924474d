#pragma once
// The message-based timer: its ticks arrive through the message loop like paints and clicks.
// It ticks only while it is enabled, has a non-zero interval and has a handler.
#include <QObject>
#include <QTimer>

#include "events.h"

namespace tk {

class TTimer : public QObject {
 public:
  explicit TTimer(QObject* owner = nullptr);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned milliseconds);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent handler);

  bool Ticking() const { return FTimer.isActive(); }

 private:
  void Update();
  void Tick();

  QTimer FTimer;
  bool FEnabled = true;
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
};

}  // namespace tk
