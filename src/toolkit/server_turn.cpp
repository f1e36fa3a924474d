#include "server_turn.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstring>

#include "window_system.h"

namespace tk {
namespace {

constexpr char MarkerName[] = "_SDLFRAME_SERVER_TURN";

}  // namespace

TServerTurn::TServerTurn(QWidget& control, std::function<void()> returned)
    : QObject(&control), FControl(control), FReturned(std::move(returned)) {
  xcb_connection_t* const connection = NativeWindowsAreX11() ? ToolkitConnection() : nullptr;
  if (!connection) return;
  xcb_intern_atom_reply_t* const atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof MarkerName - 1, MarkerName), nullptr);
  if (!atom) return;
  FMarker = atom->atom;
  std::free(atom);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

TServerTurn::~TServerTurn() {
  if (FMarker != 0 && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TServerTurn::Request() {
  const std::uintptr_t window = FControl.internalWinId();
  if (FSentTo != 0 && FSentTo == window) return;
  xcb_connection_t* const connection = FMarker != 0 ? ToolkitConnection() : nullptr;
  if (!connection || window == 0) {
    QMetaObject::invokeMethod(this, [this] { FReturned(); }, Qt::QueuedConnection);
    return;
  }
  xcb_client_message_event_t marker;
  std::memset(&marker, 0, sizeof marker);
  marker.response_type = XCB_CLIENT_MESSAGE;
  marker.format = 32;
  marker.window = static_cast<xcb_window_t>(window);
  marker.type = FMarker;
  // No event mask: the server sends it to the window's creator, the toolkit.
  xcb_send_event(connection, 0, marker.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&marker));
  xcb_flush(connection);
  FSentTo = window;
}

bool TServerTurn::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (FSentTo == 0 || eventType != "xcb_generic_event_t") return false;
  const auto* const event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
  const auto* const marker = static_cast<const xcb_client_message_event_t*>(message);
  if (marker->type != FMarker || marker->window != FSentTo) return false;
  FSentTo = 0;
  // Input read before the marker is still in the toolkit's queue, delivered at the end of this
  // turn of the message loop; posted calls run at the next one.
  QMetaObject::invokeMethod(this, [this] { FReturned(); }, Qt::QueuedConnection);
  return true;
}

}  // namespace tk
