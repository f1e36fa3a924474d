#pragma once
// What one run of the benchmark program does, from its command line:
//   sdlframe_bench REPORT_FOLDER [--instructions | --instructions-from DUMPS] [--scale-only | --drawing-only | --containers-only | --large-picture-only |
//                  --clipboard-only | --posted-only | --steps-only]
//                  [Google Benchmark flags]
#include <string>

// The parts of the program a run may be limited to.
enum class Part { Drawing, Scale, Containers, Steps, LargePicture, Clipboard, Posted, Other };

struct BenchOptions {
  std::string folder = "bench";     // where the report, the chart and the test pictures go
  bool instructionsOnly = false;    // only the counted calls, for a run under callgrind
  std::string instructionsFrom;     // callgrind's dumps of such a run, for the report
  bool scaleOnly = false;           // only the full redraws at scale
  bool drawingOnly = false;         // only the per-call comparison, printed, no report
  bool containersOnly = false;      // only the frame in a form (its steps in containers too)
  bool stepsOnly = false;           // only the steps in containers
  bool largePictureOnly = false;    // only the largest picture against Qt's reader
  bool clipboardOnly = false;       // only the large copy against SDL's own window
  bool postedOnly = false;          // only the pictures posted from threads

  static BenchOptions Parse(int argc, char** argv);
  // Whether this run measures the sections of `part`.
  bool Runs(Part part) const;
};
