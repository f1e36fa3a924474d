#pragma once
// The common kind of section: the frame against another side (raw SDL 2, a bare window, Qt) on
// the same task, each row with its ratio and the highest ratio that meets its target.
#include <string>
#include <vector>

#include "section.h"

struct Comparison {
  std::string name;
  double frame = 0;  // the control's figure
  double other = 0;  // the other side's figure
  std::string unit;
  double target = 0;  // the highest ratio frame / other that meets the target; 0: no target
  double Ratio() const { return other > 0 ? frame / other : 0; }
};

// A table of measurement, both sides, ratio, target and met; each row also a bar of the chart.
Section CompareSection(std::string title, std::string frameColumn, std::string otherColumn,
                       const std::vector<Comparison>& rows, std::string note);
