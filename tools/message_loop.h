#pragma once
// Waiting on Qt's message loop, for the tests, the probes they start and the benchmarks: a real
// window only changes while its program reads its messages.
#include <chrono>
#include <functional>

namespace msgloop {

// Runs the message loop until `condition` holds or `timeout` passes; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Runs the message loop for `duration`.
void RunFor(std::chrono::milliseconds duration);

}  // namespace msgloop
