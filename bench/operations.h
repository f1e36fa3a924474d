#pragma once
// The drawing operations compared call for call: each made through the frame, and made of SDL 2's
// own calls on the frame's renderer.
#include <string>
#include <utility>
#include <vector>

#include "surfaces.h"

enum class Op { FillColor, DrawBox, DrawRect, Clear, DrawTexture, Flip };

extern const std::vector<std::pair<std::string, Op>> Operations;

void FrameCall(const BenchSurface& surface, Op op);
void RawCall(const BenchSurface& surface, Op op);
