#pragma once
// What the benchmark's sections share: medians and waiting for a renderer's queued work (waiting
// on the message loop is tools/message_loop.h, shared with the tests).
#include <vector>

struct SDL_Renderer;

double Median(std::vector<double> values);
double Percentile(std::vector<double> values, double p);
// Waits until the renderer has carried out everything queued so far (OpenGL renders
// asynchronously: a call only queues work).
void FinishRendering(SDL_Renderer* renderer);
