#pragma once
// A small change on a large view, the everyday case of a cursor, a marker or a meter: a 64 x 64
// box moved by 8 pixels on a software frame (the old place boxed over in the background colour,
// the new one drawn, Flip), against a Qt raster widget repainting just the two places and
// flushing them to the X server. Medians over the repetitions, side by side in one run.
#include "section.h"

// Needs a running Qt application and an X screen at least `width` x `height`.
Section SmallChange(int width = 3840, int height = 2160, int changes = 200);
