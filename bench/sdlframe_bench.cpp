// Benchmarks of TSdlFrame against raw SDL 2 on the same window, full redraws against Qt's raster
// widget, its timer against the clock, its start-up against a bare window, its memory use, and
// the picture loader on hostile files, a small change on a large frame, many frames at 100/s, and
// a large copy by hosted code against SDL's own window.
// Writes report.md and ratios.png. Each section is a file of its own in sections/ and returns its
// rows with their targets; this runs them from one list, and the report lays them out in its order.
// A new benchmark is a new section file (with its header and include) and one line in the list.
#include <QDir>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include "options.h"
#include "report.h"
#include "sections/container_steps.h"
#include "sections/containers.h"
#include "sections/drawing_cost.h"
#include "sections/frame_rates.h"
#include "sections/frame_timer.h"
#include "sections/input_delivery.h"
#include "sections/instructions.h"
#include "sections/large_copy.h"
#include "sections/large_picture.h"
#include "sections/memory.h"
#include "sections/picture_path.h"
#include "sections/picture_refusal.h"
#include "sections/posted_frames.h"
#include "sections/rehosting.h"
#include "sections/scale.h"
#include "sections/small_change.h"
#include "sections/startup.h"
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
    // Measured in this order, and reported in it. Figures depend on what ran before them (the
    // picture path's times change when it runs before the full redraws), so a new section goes
    // last, and the others keep their order.
    const std::pair<Part, std::function<Section()>> sections[] = {
        {Part::Drawing, [&] { return DrawingCost(surfaces, argc, argv); }},
        {Part::Drawing, [&] { return InputDeliveryTime(surfaces.Software()); }},
        {Part::Scale, [&] { return ScaleRedraws(options.folder, large); }},
        {Part::Other, [&] { return InstructionCounts(options.instructionsFrom); }},
        {Part::Other, [&] { return PicturePath(surfaces.Software(), large); }},
        {Part::Other, [] { return StartUp(); }},
        {Part::Other, [&] { return FrameTimer(surfaces.Software().frame); }},
        {Part::Other, [&] { return Memory(small); }},
        {Part::Other, [&] { return PictureRefusals(options.folder); }},
        {Part::Other, [] { return FrameRates(); }},
        {Part::Other, [] { return SmallChange(); }},
        {Part::Containers, [] { return ContainerCost(); }},
        {Part::Containers, [] { return NativeAncestorsCost(); }},
        {Part::LargePicture, [&] { return LargePicture(surfaces.Software(), options.folder); }},
        {Part::Clipboard, [] { return LargeCopy(); }},
        {Part::Posted, [] { return PostedFrames(); }},
        {Part::Containers, [] { return RehostingCost(); }},
        {Part::Steps, [] { return ContainerSteps(); }},
    };
    std::vector<Section> measured;
    for (const auto& [part, run] : sections)
      if (options.Runs(part)) measured.push_back(run());
    if (options.drawingOnly) return 0;
    WriteReport(options.folder, measured);
    std::printf("report: %s/report.md\n", options.folder.c_str());
  } catch (const std::runtime_error& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
