#pragma once
// What the benchmark's sections share: medians, waiting on the message loop, and waiting for a
// renderer's queued work.
#include <functional>
#include <vector>

struct SDL_Renderer;

double Median(std::vector<double> values);
double Percentile(std::vector<double> values, double p);
// Runs the message loop for `milliseconds`.
void Pump(int milliseconds);
// Runs the message loop until `condition` holds, ten seconds at most; returns the condition.
bool WaitFor(const std::function<bool()>& condition);
// Waits until the renderer has carried out everything queued so far (OpenGL renders
// asynchronously: a call only queues work).
void FinishRendering(SDL_Renderer* renderer);
