// Where the installed hook is found: nowhere unless a test seam (tests/support/sdl_seam.*) holds a
// TInstalled. The lock keeps the hook from ending while a call into it runs; it is taken only while
// a hook is installed.
#include "seam_hook.h"

#include <cassert>
#include <mutex>

namespace sdl::seam {
namespace {

constinit std::mutex installLock;
constinit std::atomic<THook*> installed = nullptr;  // written under installLock

}  // namespace

constinit std::atomic<bool> detail::anyArmed = false;

TInstalled::TInstalled(THook& hook) {
  const std::lock_guard lock(installLock);
  assert(!installed.load() && "one seam at a time");
  installed = &hook;
}

TInstalled::~TInstalled() {
  SetArmed(false);
  const std::lock_guard lock(installLock);
  installed = nullptr;
}

void SetArmed(bool any) {
  detail::anyArmed = any;
  detail::OnArmedChanged();
}

bool detail::InstalledShouldFail(Call call) {
  const std::lock_guard lock(installLock);
  THook* const hook = installed.load();
  return hook && hook->ShouldFail(call);
}

std::optional<std::vector<const char*>> FakedDrivers() {
  if (!installed.load(std::memory_order_relaxed)) return std::nullopt;
  const std::lock_guard lock(installLock);
  THook* const hook = installed.load();
  return hook ? hook->FakedDrivers() : std::nullopt;
}

}  // namespace sdl::seam
