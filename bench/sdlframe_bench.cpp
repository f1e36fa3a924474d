// Benchmarks of TSdlFrame against raw SDL 2 on the same window, full redraws against Qt's raster
// widget, its timer against the clock, its start-up against a bare window, its memory use, the
// largest picture against Qt's reader, the picture loader on hostile files, a small change on a
// large frame, and many frames at 100/s.
// Writes report.md and ratios.png. Each section is a file of its own; this runs them in order.
#include <QDir>

#include <cstdio>
#include <stdexcept>

#include "drawing_cost.h"
#include "frame_timer.h"
#include "input_delivery.h"
#include "instructions.h"
#include "large_picture.h"
#include "memory.h"
#include "options.h"
#include "picture_path.h"
#include "picture_refusal.h"
#include "frame_rates.h"
#include "gradient_picture.h"
#include "small_change.h"
#include "report.h"
#include "scale.h"
#include "startup.h"
#include "surfaces.h"
#include "test_pictures.h"
#include "toolkit/application.h"

int main(int argc, char** argv) {
  const BenchOptions options = BenchOptions::Parse(argc, argv);
  QDir().mkpath(QString::fromStdString(options.folder));
  tk::TApplication application(argc, argv);
  application.SetReport([](const std::string&, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  const std::string large = WriteTestPicture(options.folder, "picture-1024.png", 1024);
  const std::string small = WriteTestPicture(options.folder, "picture-64.png", 64);

  try {
    BenchSurfaces surfaces(large);
    if (options.instructionsOnly) {
      CountInstructions(surfaces.Software());
      CountInputDelivery(surfaces.Software());
      return 0;
    }
    Report report;
    if (options.largePictureOnly) {
      report.sections.push_back(LargePicture(surfaces.Software(), options.folder));
      WriteReport(options.folder, report);
      std::printf("report: %s/report.md\n", options.folder.c_str());
      return 0;
    }
    if (!options.instructionsFrom.empty()) report.instructions = ReadInstructionCounts(options.instructionsFrom);
    if (!options.scaleOnly) {
      report.sections.push_back(DrawingCost(surfaces, argc, argv));
      report.sections.push_back(InputDeliveryTime(surfaces.Software()));
      const Comparison& input = report.sections.back().rows.front();
      std::printf("input motion: %.2f µs through the frame, %.2f µs directly\n", input.frame, input.other);
      if (options.drawingOnly) return 0;
    }
    const std::string transparent = WriteTestPicture(options.folder, "picture-1024-transparent.png", 1024, true);
    const std::string gradient = WriteGradientAlphaPicture(options.folder);
    report.scale = ScaleRedraws(large, transparent, gradient);
    for (const ScaleRow& row : report.scale)
      std::printf("%-34s software %7.2f  opengl %7.2f  raw %7.2f  qt %7.2f ms  software/qt %.2f\n", row.surface.c_str(),
                  row.software, row.opengl, row.raw, row.qt, row.software / row.qt);
    if (!options.scaleOnly) {
      report.sections.push_back(PicturePath(surfaces.Software(), large));
      report.sections.push_back(LargePicture(surfaces.Software(), options.folder));
      report.sections.push_back(StartUp());
      report.timer = FrameTimer(surfaces.Software().frame);
      report.memory = Memory(small);
      report.refusals = MeasurePictureRefusals(options.folder);
      report.frameRates = MeasureFrameRates();
      const SmallChangeFigures change = MeasureSmallChange();
      report.sections.push_back({"Small change on a 3840 x 2160 software frame", "TSdlFrame", "Qt raster widget",
                                 {{"64 x 64 box moved by 8 pixels, Flip", change.frameMs, change.qtMs, "ms", 1.5}},
                                 "The old place boxed over in the background colour, the new one drawn and shown; Qt "
                                 "repaints the same two areas and flushes them to the X server. Median per change."});
    }
    WriteReport(options.folder, report);
    std::printf("report: %s/report.md\n", options.folder.c_str());
  } catch (const std::runtime_error& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
