#pragma once
// Says when the toolkit has delivered every event the X server sent before a moment: a marker
// sent through the server to the control's own window comes back after all of them, as the
// server sends a client its events in order; it is answered once the toolkit has delivered
// the input it read with the marker (input waits in the toolkit's queue until the end of that
// turn of the message loop). Elsewhere than on X11 the answer comes at the next turn.
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace tk {

class TServerTurn : public QObject, public QAbstractNativeEventFilter {
 public:
  TServerTurn(QWidget& control, std::function<void()> returned);
  ~TServerTurn() override;
  TServerTurn(const TServerTurn&) = delete;
  TServerTurn& operator=(const TServerTurn&) = delete;

  // Sends a marker; `returned` is called once it is back. Requests made before it is back are one.
  void Request();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& FControl;
  std::function<void()> FReturned;
  std::uint32_t FMarker = 0;  // the marker's atom; 0 elsewhere than on X11
  std::uintptr_t FSentTo = 0;  // the window a marker is on its way to, 0 when none is
};

}  // namespace tk
