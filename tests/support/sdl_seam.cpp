#include "support/sdl_seam.h"

#include <SDL.h>

#include <map>
#include <optional>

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

bool shouldFail(Call call) {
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

void hook() {
  detail::shouldFailArmed = shouldFail;
  detail::fakedDrivers = &fakedDrivers();
}

}  // namespace

void FailOnce(Call call, std::string error, int skip) {
  hook();
  armedCalls()[call] = Armed{std::move(error), skip};
  detail::anyArmed = true;
  detail::OnArmedChanged();
}

void FakeRenderDrivers(std::vector<const char*> names) {
  hook();
  fakedDrivers() = std::move(names);
}

void Reset() {
  armedCalls().clear();
  fakedDrivers().reset();
  detail::anyArmed = false;
  detail::OnArmedChanged();
}

}  // namespace sdl::seam
