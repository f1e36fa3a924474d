// libFuzzer target: see harnesses.h.
#include "harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PngChunks(data, size);
  return 0;
}
