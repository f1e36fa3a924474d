/*
 * Reads the command line into flags and answers which parts of the benchmark they let run. Unknown
 * arguments are passed over, which leaves room for Google Benchmark's own flags.
 */
#include "options.h"

BenchOptions BenchOptions::Parse(int argc, char** argv) {
  BenchOptions options;
  // The folder counts only as the first argument; after a flag it is ignored and the default
  // stays.
  if (argc > 1 && argv[1][0] != '-') options.folder = argv[1];
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--instructions") options.instructionsOnly = true;
    if (arg == "--instructions-from" && i + 1 < argc) options.instructionsFrom = argv[i + 1];
    if (arg == "--scale-only") options.scaleOnly = true;
    if (arg == "--drawing-only") options.drawingOnly = true;
    if (arg == "--containers-only") options.containersOnly = true;
    if (arg == "--steps-only") options.stepsOnly = true;
    if (arg == "--large-picture-only") options.largePictureOnly = true;
    if (arg == "--clipboard-only") options.clipboardOnly = true;
    if (arg == "--posted-only") options.postedOnly = true;
  }
  return options;
}

bool BenchOptions::Runs(Part part) const {
  // The first limit set in this order wins: with both --drawing-only and --scale-only, only Scale
  // runs.
  if (scaleOnly) return part == Part::Scale;
  if (drawingOnly) return part == Part::Drawing;
  // Steps belong to the containers, but --steps-only runs them alone.
  if (containersOnly) return part == Part::Containers || part == Part::Steps;
  if (stepsOnly) return part == Part::Steps;
  if (largePictureOnly) return part == Part::LargePicture;
  if (clipboardOnly) return part == Part::Clipboard;
  if (postedOnly) return part == Part::Posted;
  return true;
}
