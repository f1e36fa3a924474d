#pragma once
// What handing a pointer motion to hosted SDL code costs the frame: a motion event through the
// toolkit and the frame into SDL's queue, against the same X event handed to SDL directly (SDL's
// own work, which any route pays) and the same motion sent to an ordinary widget (the toolkit's
// own delivery, which any widget pays). Counted in instructions under callgrind and timed.
#include <vector>

#include "section.h"
#include "surfaces.h"

// Under callgrind: each side's deliveries between client requests (dumps "InputMotion/frame",
// "InputMotion/raw" and "InputMotion/toolkit"); outside valgrind it only runs them.
void CountInputDelivery(const BenchSurface& software);
// The dump names CountInputDelivery writes, for InstructionCounts.
std::vector<std::string> InputDeliveryDumps();
// Median time per delivered motion on each side, in microseconds; printed as well.
Section InputDeliveryTime(const BenchSurface& software);
