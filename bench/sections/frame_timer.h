#pragma once
// The frame timer against the clock: achieved rate and tick jitter at 100, 60 and 30 frames per
// second, five seconds each. Target: the rate within 1 %, the 99th percentile error at most 2 ms.
#include "section.h"
#include "surfaces.h"

Section FrameTimer(TSdlFrame* frame);
