#include "sdl_seam.h"

#include <SDL.h>

#include <map>

namespace sdl::seam {
namespace {

struct Armed {
  std::string error;
  int skip = 0;
};

std::map<Call, Armed>& armedCalls() {
  static std::map<Call, Armed> calls;
  return calls;
}

std::optional<std::vector<const char*>>& fakedDrivers() {
  static std::optional<std::vector<const char*>> drivers;
  return drivers;
}

}  // namespace

void FailOnce(Call call, std::string error, int skip) {
  armedCalls()[call] = Armed{std::move(error), skip};
  detail::anyArmed = true;
  detail::OnArmedChanged();
}

void FakeRenderDrivers(std::vector<const char*> names) { fakedDrivers() = std::move(names); }

void Reset() {
  armedCalls().clear();
  detail::anyArmed = false;
  detail::OnArmedChanged();
  fakedDrivers().reset();
}

bool detail::ShouldFailArmed(Call call) {
  auto& calls = armedCalls();
  const auto found = calls.find(call);
  if (found == calls.end()) return false;
  if (found->second.skip > 0) {
    --found->second.skip;
    return false;
  }
  ::SDL_SetError("%s", found->second.error.c_str());
  calls.erase(found);
  detail::anyArmed = !calls.empty();
  detail::OnArmedChanged();
  return true;
}

const std::optional<std::vector<const char*>>& FakedDrivers() { return fakedDrivers(); }

}  // namespace sdl::seam
