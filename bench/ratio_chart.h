#pragma once
// The report's chart: one bar per ratio, frame / the other side, up to 2, with a line at its
// target; bars that miss their target are drawn in red.
#include <string>
#include <vector>

#include "section.h"

void DrawRatioChart(const std::string& path, const std::vector<RatioBar>& bars);
