#pragma once
#include <cstdint>

// The program's rectangle record: four signed integers in the order Left, Top, Right, Bottom.
// Rectangle calls of the SDL layer read the same four integers as x, y, width, height, unchanged.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};
