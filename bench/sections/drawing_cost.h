#pragma once
// Time per call of each drawing operation through the frame against raw SDL 2, on both renderers,
// with Google Benchmark (repeated, interleaved, medians).
#include "section.h"
#include "surfaces.h"

// Flags on the command line win over the section's own defaults.
Section DrawingCost(BenchSurfaces& surfaces, int argc, char** argv);
