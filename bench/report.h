#pragma once
// The benchmark report: the machine, then each section as a markdown table in the order given,
// and a bar chart of every ratio the sections hold. It lays out what the sections return and
// decides nothing about their figures or targets.
#include <string>
#include <vector>

#include "section.h"

// Writes `folder`/report.md and `folder`/ratios.png.
void WriteReport(const std::string& folder, const std::vector<Section>& sections);
