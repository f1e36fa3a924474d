#pragma once
// Memory: growth over many re-creations of a frame's window, and the cost of one texture, each
// against its limit.
#include <string>

#include "section.h"

// `smallPicture` is a 64 x 64 PNG.
Section Memory(const std::string& smallPicture);
