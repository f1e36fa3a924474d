#pragma once
// Many frames on one form, each redrawing a picture from its own timer: the rate each achieves
// (target: within 2 % of the rate asked for) and the share of a core the program spends (the X
// server's own work is not counted).
#include "section.h"

// `frames` software frames of 160 x 120 on one form, each drawing a 256 x 256 picture scaled
// over itself and flipping at `rate` frames per second, measured for `seconds` after a warm-up.
// Needs a running Qt application and an X display.
Section FrameRates(int frames = 16, int rate = 100, double seconds = 5);
