#pragma once
// Memory: growth over many re-creations of a frame's window, and the cost of one texture.
#include <string>
#include <vector>

#include "report.h"

// `smallPicture` is a 64 x 64 PNG.
std::vector<MemoryRow> Memory(const std::string& smallPicture);
