#pragma once
// The toolkit's clock as far as the X server is concerned: the toolkit names the time of the last
// event it read in its selection requests, never the server's present time. The latest time seen
// in the events it takes its time from (keys, property changes, entering and leaving, and its
// mouse buttons and motion, core or XInput 2 ones) is a lower bound of
// the time it will name next: a selection taken at that time never makes the toolkit's next copy
// or clear too old for the X server, while the toolkit still sees it as a change after its own
// last copy (and so drops what it kept of the old owner's formats).
#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace tk {

class TToolkitClock : public QAbstractNativeEventFilter {
 public:
  // Watches the events of the application's X connection from now on, until destroyed.
  TToolkitClock();
  ~TToolkitClock() override;
  TToolkitClock(const TToolkitClock&) = delete;
  TToolkitClock& operator=(const TToolkitClock&) = delete;

  // The latest time read so far; 0 before the first timed event.
  std::uint32_t Now() const { return FNow; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t FNow = 0;
  const std::uint8_t FXInputOpcode;  // 0: the toolkit's connection has no XInput
};

// Whether X time `a` is later than `b` (times wrap around after 49 days).
bool Later(std::uint32_t a, std::uint32_t b);

}  // namespace tk
