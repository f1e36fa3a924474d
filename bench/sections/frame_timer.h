#pragma once
// The frame timer against the clock: achieved rate and tick jitter at 100, 60 and 30 frames per
// second, five seconds each.
#include <vector>

#include "report.h"
#include "surfaces.h"

std::vector<TimerRow> FrameTimer(TSdlFrame* frame);
