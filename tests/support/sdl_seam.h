#pragma once
// A narrow test seam: makes one SDL call of the layer fail, or shows a made-up list of render
// driver names. Only tests link it. A test (or its fixture) holds one; the layer asks it from its
// construction to its end, and with nothing armed every call goes to SDL unchanged.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "binding/seam_hook.h"

namespace sdl::seam {

class TSdlSeam final : THook {
 public:
  TSdlSeam() = default;
  ~TSdlSeam() = default;

  // The call after `skip` further calls of that kind fails once, with `error` as SDL's error text.
  void FailOnce(Call call, std::string error = "Injected failure", int skip = 0);
  // Replaces the driver names reported by SDL_GetRenderDriverInfo; a null entry is a missing name.
  void FakeRenderDrivers(std::vector<const char*> names);
  // Disarms everything.
  void Reset();

 private:
  struct TArmed {
    std::string error;
    int skip = 0;
  };

  bool ShouldFail(Call call) override;
  std::optional<std::vector<const char*>> FakedDrivers() override;

  std::mutex FLock;  // a load thread's call may ask while the test arms
  std::map<Call, TArmed> FArmed;
  std::optional<std::vector<const char*>> FDrivers;
  TInstalled FInstalled{*this};  // last: the layer stops asking before the rest ends
};

}  // namespace sdl::seam
