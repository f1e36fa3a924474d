#pragma once
// Where a test seam may hook into the layer: with nothing armed, every call goes to SDL and the
// check costs one relaxed atomic load and a branch. The seam itself (tests/support/sdl_seam.*) is
// not part of the library; this header is not installed. The seam is the test's object: the layer
// asks it only while a TInstalled of it lives, and that guard's end waits for a call another thread
// (a picture load's) is making into it. Only the UI thread draws, wraps windows and arms the seam;
// whether anything is armed is an atomic all the same, as a load thread's SDL calls may ask it.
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

// What a seam answers the layer.
class THook {
 public:
  // True when this call must fail (SDL's error then set); asked only while a call is armed.
  virtual bool ShouldFail(Call call) = 0;
  // The render driver names shown instead of SDL's, or none.
  virtual std::optional<std::vector<const char*>> FakedDrivers() = 0;

 protected:
  ~THook() = default;
};

// Installs a hook for the guard's life; one at a time. Its end disarms everything.
class TInstalled {
 public:
  explicit TInstalled(THook& hook);
  ~TInstalled();
  TInstalled(const TInstalled&) = delete;
  TInstalled& operator=(const TInstalled&) = delete;
};

// Whether any call is armed to fail: the layer leaves its fast path while one is. The hook says so.
void SetArmed(bool any);

namespace detail {

// Set by SetArmed while a hook is installed; false for the rest of the program's life.
extern constinit std::atomic<bool> anyArmed;
bool InstalledShouldFail(Call call);
void OnArmedChanged();  // the current renderer's fast path follows anyArmed

}  // namespace detail

inline bool ShouldFail(Call call) {
  return detail::anyArmed.load(std::memory_order_relaxed) && detail::InstalledShouldFail(call);
}
std::optional<std::vector<const char*>> FakedDrivers();

}  // namespace sdl::seam
