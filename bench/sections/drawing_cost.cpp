#include "sections/drawing_cost.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>

#include "comparison.h"
#include "measure.h"
#include "operations.h"

namespace {

// OpenGL renders asynchronously: a call only queues work. Both sides wait for the queue every
// SyncEvery calls, so a call's time includes its rendering and no run leaves work to the next.
constexpr std::int64_t SyncEvery = 64;

template <typename Call>
void Measure(benchmark::State& state, const BenchSurface& surface, Op op, Call call) {
  // Between runs the window system gets its messages read, as in a running program.
  QCoreApplication::processEvents();
  std::int64_t calls = 0;
  for (auto _ : state) {
    if (++calls % SyncEvery == 0) FinishRendering(surface.raw);
    call(surface, op);
  }
  FinishRendering(surface.raw);
}

// Collects the median real time of every benchmark.
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

Section DrawingCost(BenchSurfaces& surfaces, int argc, char** argv) {
  for (const BenchSurface& surface : surfaces.All())
    for (const auto& [op, call] : Operations) {
      const std::string name = surface.renderer + "/" + op;
      benchmark::RegisterBenchmark((name + "/frame").c_str(), [&surface, call = call](benchmark::State& state) {
        Measure(state, surface, call, FrameCall);
      });
      benchmark::RegisterBenchmark((name + "/raw").c_str(), [&surface, call = call](benchmark::State& state) {
        Measure(state, surface, call, RawCall);
      });
    }
  std::vector<char*> args(argv, argv + 1);
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true",
              minTime = "--benchmark_min_time=0.1", aggregates = "--benchmark_report_aggregates_only=true";
  for (std::string* arg : {&repetitions, &interleave, &minTime, &aggregates}) args.push_back(arg->data());
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  std::vector<Comparison> rows;
  for (const BenchSurface& surface : surfaces.All())
    for (const auto& [op, call] : Operations) {
      const std::string name = surface.renderer + "/" + op;
      rows.push_back({surface.renderer + " " + op, collector.nanoseconds[name + "/frame"] / 1000.0,
                      collector.nanoseconds[name + "/raw"] / 1000.0, "µs", 1.03});
    }
  return CompareSection("Drawing cost per call", "TSdlFrame", "raw SDL 2", rows, "Same renderer, same window, same run.");
}
