// The hook's state: empty unless a test seam (tests/support/sdl_seam.*) fills it.
#include "seam_hook.h"

namespace sdl::seam::detail {

constinit std::atomic<bool> anyArmed = false;
bool (*shouldFailArmed)(Call) = nullptr;
const std::optional<std::vector<const char*>>* fakedDrivers = nullptr;

}  // namespace sdl::seam::detail
