#pragma once
// Helpers for tests that run real windows: waiting on the message loop, the recorded
// exception reports, and the X errors the process received.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "message_loop.h"
#include "toolkit/application.h"

namespace testsupport {

// The reports the application showed, as "title|text".
std::vector<std::string>& Reports();
void InstallRecordingReport(tk::TApplication& application);

using msgloop::WaitUntil;
inline void ProcessEventsFor(std::chrono::milliseconds duration) { msgloop::RunFor(duration); }

// Waits until the X server has answered every request SDL's connection has sent, so that
// X errors caused so far have arrived.
void SyncSdlDisplay();
// How many events wait, read but not handled, in the queue of SDL's X connection.
int SdlQueuedEvents();

// Answers the next file dialog instead of the user: chooses `path`, or cancels when it is empty.
// `offered` receives the file the dialog offered. (The real dialog is driven through the X server
// in the program tests.)
void AnswerNextFileDialog(const std::string& path, std::string* offered = nullptr);

// The path of a file or folder under tests/data. Throws std::runtime_error when it is missing, so
// a test that needs it fails instead of passing on nothing.
std::string TestData(const std::string& relative);

}  // namespace testsupport
