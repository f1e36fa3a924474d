#pragma once
// Full redraws at the sizes people use: a picture scaled over the whole surface and shown, by the
// frame (software and OpenGL), by raw SDL 2 on the same window, and by a Qt raster widget.
#include <string>
#include <vector>

#include "report.h"

// `opaque` and `transparent` are PNG files of the same size, without and with an alpha channel.
std::vector<ScaleRow> ScaleRedraws(const std::string& opaque, const std::string& transparent);
