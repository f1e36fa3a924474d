#include "toolkit_clock.h"

#include <QCoreApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "window_system.h"

namespace tk {
namespace {

// XInput 2's event types the toolkit takes its time from (XI2.h's numbers).
constexpr std::uint16_t XiButtonPress = 4, XiButtonRelease = 5, XiMotion = 6, XiEnter = 7, XiLeave = 8;

std::uint8_t XInputOpcode() {
  xcb_connection_t* const connection = ToolkitConnection();
  if (!connection) return 0;
  const char name[] = "XInputExtension";
  xcb_query_extension_reply_t* const reply =
      xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
  const std::uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
  std::free(reply);
  return opcode;
}

// The time of an XInput 2 pointer event the toolkit takes its time from, as it reads it: buttons
// and motion (its mouse events), entering and leaving; not a wheel's buttons (4 to 7), which it
// turns into wheel events without taking their time. All share the device event's first fields.
std::uint32_t XInputTime(const xcb_ge_generic_event_t& event) {
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(&event);
  std::uint32_t time = 0, detail = 0;
  std::memcpy(&time, bytes + 12, sizeof time);
  std::memcpy(&detail, bytes + 16, sizeof detail);
  switch (event.event_type) {
    case XiButtonPress:
    case XiButtonRelease:
      return detail >= 4 && detail <= 7 ? 0 : time;
    case XiMotion:
    case XiEnter:
    case XiLeave:
      return time;
    default:
      return 0;
  }
}

}  // namespace

TToolkitClock::TToolkitClock() : FXInputOpcode(XInputOpcode()) {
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
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
      // The same layout for all seven.
      time = static_cast<const xcb_key_press_event_t*>(message)->time;
      break;
    case XCB_GE_GENERIC: {
      const auto* const generic = static_cast<const xcb_ge_generic_event_t*>(message);
      if (FXInputOpcode == 0 || generic->extension != FXInputOpcode) return false;
      time = XInputTime(*generic);
      break;
    }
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
