/*
 * Compares the time and peak memory of showing a very large picture through the frame with those
 * of Qt's reader decoding it. LargePicture writes one PNG, runs both sides on it three times in
 * turn and reports the medians. Each run goes through measure, which resets the kernel's peak
 * counter for this process, so the runs share that counter and must not overlap.
 */
#include "sections/large_picture.h"

#include <QImage>
#include <QImageReader>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "comparison.h"
#include "measure.h"
#include "picture/picture_loader.h"
#include "support/png_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's peak resident memory from now on is measured from what it holds now.
void resetPeak() {
  // Freed heap pages go back to the kernel first, or they would count as held and hide later
  // growth. Writing 5 to clear_refs then sets the peak, VmHWM, to the present resident size.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The kernel gives the figure in kB: "VmHWM: 204800 kB" yields 200. Without such a line the result
// is 0.
double peakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

struct Measured {
  double milliseconds = 0;
  double grownMiB = 0;
};

// The reset and the first reading come before the clock starts, so they are not timed. In the
// braced result the time is evaluated before the second reading, which keeps that out of it too.
// Memory the work has already freed still counts, because the peak does not fall.
template <class Work>
Measured measure(Work work) {
  resetPeak();
  const double before = peakMiB();
  const auto start = Clock::now();
  work();
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), peakMiB() - before};
}

}  // namespace

Section LargePicture(const BenchSurface& software, const std::string& folder) {
  const std::string picture =
      testsupport::WritePng(folder + "/picture-16384.png", {.width = 16384, .height = 16384, .bitDepth = 8, .colourType = 2});
  TSdlFrame* const frame = software.frame;
  std::vector<double> frameTimes, qtTimes, frameGrowth, qtGrowth;
  for (int run = 0; run < 3; ++run) {
    // Declared outside the timed work, so that freeing the texture is not part of the frame's
    // time.
    sdl::TSdlTexture texture;
    const Measured ours = measure([&] {
      sdl::TLoadedPicture loaded = sdl::LoadPicture(picture.c_str());
      const int index = frame->AddTexture(std::move(loaded.surface), texture);
      frame->DrawTexture(frame->Textures()[index]);
      frame->Flip();
    });
    texture.Free();  // the list keeps only the stale id
    const Measured qt = measure([&] {
      QImageReader reader(QString::fromStdString(picture));
      // Zero lifts the limit; at four bytes a pixel this picture needs 1024 MiB.
      reader.setAllocationLimit(0);
      const QImage image = reader.read();
      if (image.isNull()) std::fprintf(stderr, "Qt's reader: %s\n", reader.errorString().toUtf8().constData());
    });
    frameTimes.push_back(ours.milliseconds);
    frameGrowth.push_back(ours.grownMiB);
    qtTimes.push_back(qt.milliseconds);
    qtGrowth.push_back(qt.grownMiB);
  }
  std::remove(picture.c_str());
  // The memory factor follows from the 64 MiB allowance: (1024 + 64) / 1024 = 1.0625, rounded up
  // to 1.07.
  return CompareSection("Largest picture (16384 x 16384 PNG of one colour, 1 MB)",
          "TSdlFrame: load, AddTexture, DrawTexture, Flip",
          "Qt's reader (QImageReader, allocation limit lifted)",
          {{"time", Median(frameTimes), Median(qtTimes), "ms", 1.10},
           {"peak memory growth", Median(frameGrowth), Median(qtGrowth), "MiB", 1.07}},
          "Median of 3 runs each, alternating. The picture's pixels take 1024 MiB; the frame may hold them once, plus "
          "64 MiB. Qt's reader only reads: its figures have no texture, drawing or present in them.");
}
