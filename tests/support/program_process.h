#pragma once
// A program of the project started as a separate process, with its main window found on the
// X display.
#include <gtest/gtest.h>

#include <QProcess>

#include <optional>

#include "x11_probe.h"

namespace testsupport {

struct ProgramProcess {
  explicit ProgramProcess(const char* path) {
    process.start(QString::fromLocal8Bit(path), {});
    if (process.waitForStarted()) window = display.WaitForWindow("Form1", 20);
  }
  // Closes the window the normal way and waits for the process to end.
  void CloseAndExpectCleanExit() {
    display.Close(*window);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
  }

  QProcess process;
  xprobe::Display display;
  std::optional<unsigned long> window;
};

}  // namespace testsupport
