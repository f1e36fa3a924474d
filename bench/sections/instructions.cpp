#include "sections/instructions.h"

#include <QDir>
#include <valgrind/callgrind.h>

#include <fstream>
#include <map>

#include "sections/input_delivery.h"
#include "operations.h"

namespace {

constexpr int CountedCalls = 2000;
constexpr double Target = 1.03;  // the highest ratio frame / SDL that meets the target

Row counted(const std::string& name, double frame, double raw) {
  const double ratio = raw > 0 ? frame / raw : 0;
  return {{name, Fixed(frame, 0), Fixed(raw, 0), Fixed(ratio, 4)}, "<= " + Fixed(Target, 2), ratio <= Target};
}

// An input handed to SDL: the frame's own work is what remains of its count after SDL's own
// work for the same X event and the toolkit's delivery of the event to an ordinary widget; the
// target is at most half of SDL's own.
Row handedOver(const std::string& name, double frame, double raw, double toolkit) {
  const double own = frame - raw - toolkit;
  const double ratio = raw > 0 ? frame / raw : 0;
  return {{name, Fixed(frame, 0), Fixed(raw, 0), Fixed(ratio, 4)},
          "frame's own " + Fixed(own, 0) + " (toolkit's delivery " + Fixed(toolkit, 0) + ") <= " + Fixed(raw / 2, 0),
          own <= raw / 2};
}

}  // namespace

// Each run is counted on its own, in a dump named operation/side.
void CountInstructions(const BenchSurface& software) {
  for (const auto& [name, op] : Operations) {
    for (int side = 0; side < 2; ++side) {
      const auto call = side ? RawCall : FrameCall;
      for (int i = 0; i < 50; ++i) call(software, op);
      CALLGRIND_ZERO_STATS;
      CALLGRIND_TOGGLE_COLLECT;
      for (int i = 0; i < CountedCalls; ++i) call(software, op);
      CALLGRIND_TOGGLE_COLLECT;
      const std::string dump = name + (side ? "/raw" : "/frame");  // must outlive the request
      CALLGRIND_DUMP_STATS_AT(dump.c_str());
    }
  }
}

// The dumps come from a run with --separate-threads=yes: the main thread's end in -01; other
// threads' idle work is not the calls'.
Section InstructionCounts(const std::string& dumpFolder) {
  Section section{"Instructions per call (software renderer, callgrind)",
                  "Instructions counted by valgrind's callgrind over 2000 calls of each operation, the frame against "
                  "the same SDL 2 calls on the same renderer: unlike times, these do not move with the machine's noise.",
                  {{"operation", Align::Left}, {"TSdlFrame"}, {"raw SDL 2"}, {"ratio"}}};
  if (dumpFolder.empty()) return section;
  std::map<std::string, double> counts;
  const QDir dumps(QString::fromStdString(dumpFolder));
  for (const QString& file : dumps.entryList({"callgrind.out*-01"}, QDir::Files)) {
    std::ifstream in(dumps.filePath(file).toStdString());
    std::string line, name;
    double total = -1;
    while (std::getline(in, line)) {
      if (line.rfind("desc: Trigger: Client Request: ", 0) == 0) name = line.substr(31);
      if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0) total = std::stod(line.substr(line.find(' ') + 1));
    }
    if (!name.empty() && total >= 0) counts[name] = total / CountedCalls;
  }
  for (const std::string& name : InputDeliveryDumps())
    if (counts.contains(name + "/frame") && counts.contains(name + "/raw") && counts.contains(name + "/toolkit"))
      section.rows.push_back(handedOver(name, counts[name + "/frame"], counts[name + "/raw"], counts[name + "/toolkit"]));
  for (const auto& [name, op] : Operations) {
    if (!counts.contains(name + "/frame") || !counts.contains(name + "/raw")) continue;
    const double frame = counts[name + "/frame"], raw = counts[name + "/raw"];
    section.rows.push_back(counted(name, frame, raw));
    section.bars.push_back({"instructions " + name, raw > 0 ? frame / raw : 0, Target});
  }
  return section;
}
