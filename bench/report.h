#pragma once
// The benchmark report: markdown tables with both sides and their ratio, the machine, and a bar
// chart of the ratios.
#include <string>
#include <vector>

struct Comparison {
  std::string name;
  double frame = 0;  // the control's figure
  double other = 0;  // raw SDL 2, the bare window, or the target figure
  std::string unit;
  double target = 0;  // the highest ratio frame / other that meets the target
  double Ratio() const { return other > 0 ? frame / other : 0; }
  bool Met() const { return Ratio() <= target; }
};

struct Section {
  std::string title;
  std::string frameColumn;
  std::string otherColumn;
  std::vector<Comparison> rows;
  std::string note;
};

struct TimerRow {
  int requested = 0;
  double achieved = 0;
  double medianErrorMs = 0;
  double p99ErrorMs = 0;
  bool Met() const;
};

struct MemoryRow {
  std::string name;
  double measured = 0;
  double limit = 0;
  std::string unit;
  bool Met() const { return measured <= limit; }
};

void WriteReport(const std::string& folder, const std::vector<Section>& sections, const std::vector<TimerRow>& timer,
                 const std::vector<MemoryRow>& memory);
