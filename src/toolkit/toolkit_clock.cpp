#include "toolkit_clock.h"

#include <QCoreApplication>
#include <xcb/xcb.h>

namespace tk {

TToolkitClock::TToolkitClock() {
  if (QCoreApplication* const application = QCoreApplication::instance()) application->installNativeEventFilter(this);
}

TToolkitClock::~TToolkitClock() {
  if (QCoreApplication* const application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
}

// Only events the toolkit takes its time from as it reads them; it reads the event right after
// this filter, so the time is its own before any copy this program makes later.
bool TToolkitClock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* const event = static_cast<const xcb_generic_event_t*>(message);
  std::uint32_t time = 0;
  switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      // The same layout for all five.
      time = static_cast<const xcb_key_press_event_t*>(message)->time;
      break;
    case XCB_PROPERTY_NOTIFY:
      time = static_cast<const xcb_property_notify_event_t*>(message)->time;
      break;
    default:
      return false;
  }
  if (time != XCB_CURRENT_TIME && Later(time, FNow)) FNow = time;
  return false;
}

bool Later(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

}  // namespace tk
