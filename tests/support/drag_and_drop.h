#pragma once
// A drag from another program (tests/support/drag_source.cpp, its path in DRAG_SOURCE_PATH) onto
// a point on the screen, driven through the X server.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <functional>
#include <string>

#include "support/gui_test.h"
#include "toolkit/window_system.h"
#include "x11_probe.h"

namespace testsupport {

// Drags from another program (tests/support/drag_source.cpp) to a point on the screen and releases
// the button there, all through the X server; returns what the source printed: the actions the
// target offered and how the drag ended. `reached` says when the target has answered the drag
// over that point (the release waits for it), `handled` when the target is done with a drop it
// took (the source keeps serving the data until then).
inline std::string DragAndDrop(const QStringList& payload, int screenX, int screenY,
                               const std::function<bool(const std::string&)>& reached, const std::function<bool()>& handled) {
  xprobe::Display display;
  QProcess source;
  source.start(QStringLiteral(DRAG_SOURCE_PATH), QStringList{QStringLiteral("600"), QStringLiteral("400")} + payload);
  EXPECT_TRUE(source.waitForStarted());
  const auto window = display.WaitForWindow("Drag source", 20);
  EXPECT_TRUE(window.has_value());
  if (!window) return {};
  const xprobe::Geometry at = display.GeometryOf(*window);
  display.MovePointer(at.x + 60, at.y + 60);
  display.Button(1, true);  // syncs the move too
  std::string printed;
  const auto read = [&] {
    printed += source.readAllStandardOutput().toStdString();
    return printed;
  };
  // Steps on the way, as a hand moves, then small moves over the point until the target answered
  // there: the source follows the pointer only once its drag has started.
  for (int step = 1; step <= 4; ++step) {
    display.MovePointer(at.x + 60 + (screenX - at.x - 60) * step / 4, at.y + 60 + (screenY - at.y - 60) * step / 4);
    display.Sync();
    testsupport::ProcessEventsFor(std::chrono::milliseconds(20));
  }
  int moves = 0;
  EXPECT_TRUE(WaitUntil([&] {
    if (reached(read())) return true;
    display.MovePointer(screenX + (++moves % 2), screenY);
    display.Sync();
    testsupport::ProcessEventsFor(std::chrono::milliseconds(20));
    return false;
  })) << "the drag reached the target; the source printed: " << printed;
  tk::SyncWindowSystem();  // the target's answer is at the X server before the release
  display.Button(1, false);
  EXPECT_TRUE(WaitUntil([&] { return read().find("dropped") != std::string::npos; }));
  EXPECT_TRUE(WaitUntil(handled)) << "the target handled the drop";
  source.closeWriteChannel();
  EXPECT_TRUE(WaitUntil([&] { return source.state() == QProcess::NotRunning; }));
  return read();
}

// Whether the target took the drag as a copy.
inline bool Offered(const std::string& printed) { return printed.find("offered copy") != std::string::npos; }

}  // namespace testsupport
