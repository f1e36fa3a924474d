/*
 * Keeps at most one pending failure per kind of call, under a lock; matching calls count it down,
 * then use it up.
 */
#include "support/sdl_seam.h"

#include <SDL.h>

namespace sdl::seam {

bool TSdlSeam::ShouldFail(Call call) {
  const std::lock_guard lock(FLock);
  const auto found = FArmed.find(call);
  if (found == FArmed.end()) return false;
  // With skip 2, two calls pass and the third fails.
  if (found->second.skip > 0) {
    --found->second.skip;
    return false;
  }
  ::SDL_SetError("%s", found->second.error.c_str());
  FArmed.erase(found);
  // Stays armed while another kind of call still has a failure pending.
  SetArmed(!FArmed.empty());
  return true;
}

std::optional<std::vector<const char*>> TSdlSeam::FakedDrivers() {
  const std::lock_guard lock(FLock);
  return FDrivers;
}

void TSdlSeam::FailOnce(Call call, std::string error, int skip) {
  const std::lock_guard lock(FLock);
  // Arming the same call again replaces its pending error and count.
  FArmed[call] = TArmed{std::move(error), skip};
  SetArmed(true);
}

void TSdlSeam::FakeRenderDrivers(std::vector<const char*> names) {
  const std::lock_guard lock(FLock);
  FDrivers = std::move(names);
}

void TSdlSeam::Reset() {
  const std::lock_guard lock(FLock);
  FArmed.clear();
  FDrivers.reset();
  SetArmed(false);
}

}  // namespace sdl::seam
