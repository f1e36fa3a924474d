#pragma once
// The frame inside a Qt form: a splitter's handle moved over 200 positions beside a frame drawing
// at 60 frames per second, and the form's paint, each against the same form with an ordinary
// raster widget in the frame's place. And what the road not taken would cost the rest of the form:
// letting the frame's ancestors be native windows (the X server then moves and clips the frame's
// window with them), against following them (native_placement.cpp).
#include "section.h"

Section ContainerCost();
Section NativeAncestorsCost();
