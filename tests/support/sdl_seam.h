#pragma once
// A narrow test seam: makes one SDL call fail, or shows a made-up list of render driver names.
// Production code never calls it; with nothing armed every call goes to SDL unchanged.
#include <optional>
#include <string>
#include <vector>

namespace sdl::seam {

enum class Call {
  CreateWindowFrom,
  CreateRenderer,
  SelectRenderer,
  SetRenderDrawColor,
  RenderDrawRect,
  RenderDrawLine,
  RenderCopy,
  CreateTexture,
  CreateTextureFromSurface,
};

// The call after `skip` further calls of that kind fails once, with `error` as SDL's error text.
void FailOnce(Call call, std::string error = "Injected failure", int skip = 0);
// Replaces the driver names reported by SDL_GetRenderDriverInfo; a null entry is a missing name.
void FakeRenderDrivers(std::vector<const char*> names);
// Disarms everything.
void Reset();

namespace detail {
inline bool anyArmed = false;  // checked first, so an unarmed seam costs a load and a branch
bool ShouldFailArmed(Call call);
void OnArmedChanged();  // the layer stops taking its fast path while anything is armed
}  // namespace detail

// Used by the layer: true when this call must fail (SDL's error text is then set).
inline bool ShouldFail(Call call) { return detail::anyArmed && detail::ShouldFailArmed(call); }
const std::optional<std::vector<const char*>>& FakedDrivers();

}  // namespace sdl::seam
