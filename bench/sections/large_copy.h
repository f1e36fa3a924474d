#pragma once
// A large copy by hosted SDL code: SDL_SetClipboardText with 10 MB, another program's paste
// (xclip) and SDL_GetClipboardText, on a frame (the keeper holds the copy) against SDL's own
// window in a plain SDL program (clipboard_probe, no frame, no keeper). Medians, one run.
#include <cstddef>

#include "section.h"

// Needs a running Qt application.
Section LargeCopy(std::size_t bytes = 10'000'000, int runs = 5);
