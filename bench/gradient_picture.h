#pragma once
// A picture whose alpha runs from transparent at its left edge to opaque at its right, over a
// colour gradient: the case of transparency where whole runs of pixels are fully transparent or
// fully opaque, next to everything in between.
#include <string>

// Writes it as a `size` x `size` PNG into `folder` (created when missing) and returns the path.
std::string WriteGradientAlphaPicture(const std::string& folder, int size = 1024);
