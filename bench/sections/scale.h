#pragma once
// Full redraws at the sizes people use: a picture scaled over the whole surface and shown, by the
// frame (software and OpenGL), by raw SDL 2 on the same window, and by a Qt raster widget.
#include <string>
#include <vector>

#include "report.h"

// `opaque`, `transparent` and `gradient` are PNG files of the same size, without an alpha
// channel, with one that varies a little across the picture, and with one that runs from
// transparent to opaque.
std::vector<ScaleRow> ScaleRedraws(const std::string& opaque, const std::string& transparent, const std::string& gradient);
