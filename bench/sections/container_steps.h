#pragma once
// What a user's action costs in a container holding frames, against the same form with ordinary
// painted widgets in the frames' places: a scroll area of 20 frames scrolled, a splitter's handle
// moved beside a frame, the form resized by its edge, a tab switched to a page of 4 frames, an MDI
// sub-window holding a frame moved; quiet and with one core kept busy, with the X requests and
// round trips of each step.
#include "section.h"

Section ContainerSteps();
