#pragma once
// Pictures posted from producer threads (TFrameMailbox): four producers at 100 frames per second
// into four 640 x 480 frames with the UI thread blocked for 500 ms in the middle; the time a post
// takes against a memcpy of the same pixels; the time from a post to the picture on the screen
// against presenting the same pixels from OnTimer; a storm of resizes while producers post.
#include "section.h"

Section PostedFrames();
