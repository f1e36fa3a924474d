#pragma once
// The peak resident memory of this process, as the kernel counts it.
#include <fstream>
#include <string>

namespace testsupport {

// Peak resident memory of this process since the last ResetPeakMemory, in KiB.
inline long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace testsupport
