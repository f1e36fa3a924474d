#pragma once
// The benchmark report: markdown tables with both sides and their ratio, the machine, and a bar
// chart of the ratios.
#include <cstdint>
#include <string>
#include <vector>

#include "frame_rates.h"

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

// One surface size of the full-redraw comparison, in milliseconds per redraw.
struct ScaleRow {
  std::string surface;
  double software = 0;  // the frame, software renderer
  double opengl = 0;    // the frame, OpenGL renderer
  double raw = 0;       // raw SDL 2, software, on the same window
  double qt = 0;        // a Qt raster widget drawing the same file
  double softwareTarget = 0;  // the highest software / Qt ratio that meets the target; 0: none
  bool Met() const { return softwareTarget <= 0 || software <= softwareTarget * qt; }
};

// Instructions per call of one drawing operation, counted by callgrind.
struct InstructionRow {
  std::string operation;
  double frame = 0;
  double raw = 0;
  bool information = false;  // no ratio target: the time section holds its target
  double Ratio() const { return raw > 0 ? frame / raw : 0; }
  bool Met() const { return information || Ratio() <= 1.03; }
};

struct TimerRow {
  int requested = 0;
  double achieved = 0;
  double medianErrorMs = 0;
  double p99ErrorMs = 0;
  bool Met() const;
};

// The loader on one file that attacks the decoder through what is not pixels.
struct RefusalRow {
  std::string file;         // the attack
  std::uint64_t bytes = 0;  // the file's size
  double milliseconds = 0;  // median time of sdl::LoadPicture on it
  std::string outcome;      // "drawn" or the loader's reason
};

struct MemoryRow {
  std::string name;
  double measured = 0;
  double limit = 0;
  std::string unit;
  bool Met() const { return measured <= limit; }
};

struct Report {
  std::vector<Section> sections;
  std::vector<ScaleRow> scale;
  std::vector<InstructionRow> instructions;
  std::vector<TimerRow> timer;
  std::vector<MemoryRow> memory;
  std::vector<RefusalRow> refusals;
  FrameRatesFigures frameRates;  // none measured when empty
};

void WriteReport(const std::string& folder, const Report& report);
