#include "instructions.h"

#include <QDir>
#include <valgrind/callgrind.h>

#include <fstream>
#include <map>

#include "input_delivery.h"
#include "operations.h"

namespace {

constexpr int CountedCalls = 2000;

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
std::vector<InstructionRow> ReadInstructionCounts(const std::string& folder) {
  std::map<std::string, double> counts;
  const QDir dumps(QString::fromStdString(folder));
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
  std::vector<InstructionRow> rows;
  for (const std::string& name : InputDeliveryDumps())
    if (counts.contains(name + "/frame") && counts.contains(name + "/raw"))
      rows.push_back({name, counts[name + "/frame"], counts[name + "/raw"], true});
  for (const auto& [name, op] : Operations)
    if (counts.contains(name + "/frame") && counts.contains(name + "/raw"))
      rows.push_back({name, counts[name + "/frame"], counts[name + "/raw"]});
  return rows;
}
