#pragma once
// Full redraws at the sizes people use: a picture scaled over the whole surface and shown, by the
// frame (software and OpenGL), by raw SDL 2 on the same window, and by a Qt raster widget.
// Target: the software frame at most as slow as Qt at 1280 x 720 and 1920 x 1080, at most 0.8 of
// Qt's time with alpha.
#include <string>

#include "section.h"

// `opaque` is a 1024 x 1024 PNG without an alpha channel; the pictures with alpha (one that
// varies a little across the picture, one that runs from transparent to opaque) are written
// into `folder`. Prints each row as it is measured.
Section ScaleRedraws(const std::string& folder, const std::string& opaque);
