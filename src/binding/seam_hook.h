#pragma once
// Where a test seam may hook into the layer: with nothing hooked, every call goes to SDL and
// the check costs a load and a branch. The seam itself (tests/support/sdl_seam.h) is not part of
// the library; this header is not installed. Only the UI thread draws and wraps windows, and only it
// arms the seam; whether anything is armed is an atomic all the same, as a load thread's SDL calls
// may ask it (a relaxed load, a plain load on the machines the layer runs on).
#include <atomic>
#include <optional>
#include <vector>

namespace sdl::seam {

// The calls the seam can make fail.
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

namespace detail {

extern std::atomic<bool> anyArmed;         // a call is armed to fail
extern bool (*shouldFailArmed)(Call call);  // true when this call must fail (SDL's error then set)
extern const std::optional<std::vector<const char*>>* fakedDrivers;  // render driver names shown instead of SDL's
void OnArmedChanged();                      // the layer leaves its fast path while anything is armed

}  // namespace detail

inline bool ShouldFail(Call call) {
  return detail::anyArmed.load(std::memory_order_relaxed) && detail::shouldFailArmed && detail::shouldFailArmed(call);
}
inline const std::optional<std::vector<const char*>>* FakedDrivers() { return detail::fakedDrivers; }

}  // namespace sdl::seam
