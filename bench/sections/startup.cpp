/*
 * Runs the probe program nine times in each of its two modes, alternating, and compares the median
 * times from launching the process to its first output.
 */
#include "sections/startup.h"

#include <QElapsedTimer>
#include <QProcess>

#include "comparison.h"
#include "measure.h"

namespace {

double startupMilliseconds(const char* mode) {
  QProcess probe;
  QElapsedTimer clock;
  // The clock starts before the process does, so creating and loading it is part of the time.
  clock.start();
  probe.start(QStringLiteral(STARTUP_PROBE), {QString::fromLatin1(mode)});
  probe.waitForReadyRead(20000);
  const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  // Waiting for the exit comes after the time is taken, and keeps one run from overlapping the
  // next.
  probe.waitForFinished(10000);
  return elapsed;
}

}  // namespace

Section StartUp() {
  std::vector<double> frame, bare;
  for (int run = 0; run < 9; ++run) {
    frame.push_back(startupMilliseconds("frame"));
    bare.push_back(startupMilliseconds("bare"));
  }
  return CompareSection("Start-up (process start to the first present)", "TSdlFrame form", "bare Qt window + raw SDL 2",
                        {{"start-up", Median(frame), Median(bare), "ms", 1.10}}, "Median of 9 runs each, alternating.");
}
