#pragma once
// The largest picture the loader takes (16384 x 16384 pixels): Project1's path (loaded, taken by
// the frame as its texture, drawn over the frame and shown) against Qt's own reader, in time and
// in how far the process's peak memory grows.
#include <string>

#include "section.h"
#include "surfaces.h"

// Writes the picture into `folder` (1 MB) and measures both sides on it.
Section LargePicture(const BenchSurface& software, const std::string& folder);
