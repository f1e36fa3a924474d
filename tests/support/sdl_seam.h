#pragma once
// A narrow test seam: makes one SDL call of the layer fail, or shows a made-up list of render
// driver names. Only tests link it; with nothing armed every call goes to SDL unchanged.
#include <string>
#include <vector>

#include "binding/seam_hook.h"

namespace sdl::seam {

// The call after `skip` further calls of that kind fails once, with `error` as SDL's error text.
void FailOnce(Call call, std::string error = "Injected failure", int skip = 0);
// Replaces the driver names reported by SDL_GetRenderDriverInfo; a null entry is a missing name.
void FakeRenderDrivers(std::vector<const char*> names);
// Disarms everything.
void Reset();

}  // namespace sdl::seam
