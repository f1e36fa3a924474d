// Benchmarks of TSdlFrame against raw SDL 2 on the same window, its timer against the clock,
// its start-up against a bare window, and its memory use. Writes report.md and ratios.png.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QWidget>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "binding/sdl_image.h"
#include "frame/sdl_frame.h"
#include "measure.h"
#include "report.h"
#include "scale.h"
#include "toolkit/application.h"

using Clock = std::chrono::steady_clock;

namespace {

double residentBytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0;
}

// A PNG of gradients and noise; with `transparent`, its alpha channel varies too.
std::string writePicture(const QDir& folder, const char* name, int size, bool transparent = false) {
  QImage image(size, size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  auto* random = QRandomGenerator::global();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.setPixel(x, y, qRgba((x * 255) / size, (y * 255) / size, static_cast<int>(random->bounded(64)) + 96,
                                 transparent ? (x + y) * 255 / (2 * size) : 255));
  const std::string path = folder.filePath(QString::fromLatin1(name)).toStdString();
  image.save(QString::fromStdString(path), "PNG");
  return path;
}

// One frame per renderer type on a shown form, with the raw SDL renderer behind each.
struct Surfaces {
  QWidget form;
  std::map<std::string, TSdlFrame*> frames;
  std::map<std::string, SDL_Renderer*> raw;
  std::map<std::string, sdl::TSdlTexture> frameTextures;
  std::map<std::string, SDL_Texture*> rawTextures;
};
Surfaces* surfaces = nullptr;

const TRect Region{10, 10, 50, 30};
constexpr sdl::TSDL_Color Colour{200, 100, 50, 0};

// OpenGL renders asynchronously: a call only queues work. Both sides wait for the queue every
// SyncEvery calls, so a call's time includes its rendering and no run leaves work to the next.
constexpr std::int64_t SyncEvery = 64;

enum class Op { FillColor, DrawBox, DrawRect, Clear, DrawTexture, Flip };

// One call of an operation through the frame.
void FrameCall(TSdlFrame* frame, Op op, const sdl::TSdlTexture& texture) {
  switch (op) {
    case Op::FillColor: frame->FillColor(Colour, 255); break;
    case Op::DrawBox: frame->DrawBox(Region, Colour, 255); break;
    case Op::DrawRect: frame->DrawRect(Region, Colour, 255); break;
    case Op::Clear: frame->Clear(); break;
    case Op::DrawTexture: frame->DrawTexture(texture); break;
    case Op::Flip: frame->Flip(); break;
  }
}

// The same call made of SDL 2's own calls on the frame's renderer.
void RawCall(SDL_Renderer* r, Op op, SDL_Texture* texture) {
  static const SDL_Rect box{Region.Left, Region.Top, Region.Right, Region.Bottom};
  switch (op) {
    case Op::FillColor:
      SDL_SetRenderDrawColor(r, Colour.r, Colour.g, Colour.b, 255);
      SDL_RenderFillRect(r, nullptr);
      break;
    case Op::DrawBox:
      SDL_SetRenderDrawColor(r, Colour.r, Colour.g, Colour.b, 255);
      SDL_RenderFillRect(r, &box);
      break;
    case Op::DrawRect:
      SDL_SetRenderDrawColor(r, Colour.r, Colour.g, Colour.b, 255);
      SDL_RenderDrawLine(r, Region.Left, Region.Top, Region.Right, Region.Top);
      SDL_RenderDrawLine(r, Region.Right, Region.Top, Region.Right, Region.Bottom);
      SDL_RenderDrawLine(r, Region.Right, Region.Bottom, Region.Left, Region.Bottom);
      SDL_RenderDrawLine(r, Region.Left, Region.Bottom, Region.Left, Region.Top);
      break;
    case Op::Clear:
      for (int i = 0; i < 3; ++i) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, nullptr);
        SDL_RenderPresent(r);
      }
      break;
    case Op::DrawTexture: SDL_RenderCopy(r, texture, nullptr, nullptr); break;
    case Op::Flip: SDL_RenderPresent(r); break;
  }
}

const std::vector<std::pair<std::string, Op>> Operations{{"FillColor", Op::FillColor}, {"DrawBox", Op::DrawBox},
                                                          {"DrawRect", Op::DrawRect},   {"Clear", Op::Clear},
                                                          {"DrawTexture", Op::DrawTexture}, {"Flip", Op::Flip}};

void FrameOp(benchmark::State& state, const std::string& renderer, Op op) {
  TSdlFrame* frame = surfaces->frames[renderer];
  const sdl::TSdlTexture texture = surfaces->frameTextures[renderer];
  // Between runs the window system gets its messages read, as in a running program.
  QCoreApplication::processEvents();
  SDL_Renderer* const sdlRenderer = surfaces->raw[renderer];
  std::int64_t calls = 0;
  for (auto _ : state) {
    if (++calls % SyncEvery == 0) FinishRendering(sdlRenderer);
    FrameCall(frame, op, texture);
  }
  FinishRendering(sdlRenderer);
}

void RawOp(benchmark::State& state, const std::string& renderer, Op op) {
  SDL_Renderer* r = surfaces->raw[renderer];
  SDL_Texture* texture = surfaces->rawTextures[renderer];
  QCoreApplication::processEvents();
  std::int64_t calls = 0;
  for (auto _ : state) {
    if (++calls % SyncEvery == 0) FinishRendering(r);
    RawCall(r, op, texture);
  }
  FinishRendering(r);
}

// Under callgrind: each operation 2000 times through the frame and through SDL 2, each run
// counted on its own (a dump named renderer/operation/side). Outside valgrind this only runs them.
constexpr int CountedCalls = 2000;
void CountInstructions() {
  for (const auto& [name, op] : Operations) {
    TSdlFrame* frame = surfaces->frames["software"];
    SDL_Renderer* raw = surfaces->raw["software"];
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < 50; ++i) side ? RawCall(raw, op, surfaces->rawTextures["software"]) : FrameCall(frame, op, surfaces->frameTextures["software"]);
      CALLGRIND_ZERO_STATS;
      CALLGRIND_TOGGLE_COLLECT;
      for (int i = 0; i < CountedCalls; ++i)
        side ? RawCall(raw, op, surfaces->rawTextures["software"]) : FrameCall(frame, op, surfaces->frameTextures["software"]);
      CALLGRIND_TOGGLE_COLLECT;
      const std::string dump = name + (side ? "/raw" : "/frame");  // must outlive the request
      CALLGRIND_DUMP_STATS_AT(dump.c_str());
    }
  }
}

// Reads the counts of CountInstructions from callgrind's dumps in `folder` (written with
// --separate-threads=yes: the main thread's dumps end in -01; other threads' idle work is not
// the calls').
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
  for (const auto& [name, op] : Operations)
    if (counts.contains(name + "/frame") && counts.contains(name + "/raw"))
      rows.push_back({name, counts[name + "/frame"], counts[name + "/raw"]});
  return rows;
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

const std::vector<std::string> Renderers{"software", "opengl"};

Section DrawingCost(int argc, char** argv) {
  for (const auto& renderer : Renderers)
    for (const auto& [op, call] : Operations) {
      benchmark::RegisterBenchmark((renderer + "/" + op + "/frame").c_str(), FrameOp, renderer, call);
      benchmark::RegisterBenchmark((renderer + "/" + op + "/raw").c_str(), RawOp, renderer, call);
    }
  // Defaults first, so that flags given on the command line win.
  std::vector<char*> args(argv, argv + 1);
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true",
              minTime = "--benchmark_min_time=0.1", aggregates = "--benchmark_report_aggregates_only=true";
  for (std::string* arg : {&repetitions, &interleave, &minTime, &aggregates}) args.push_back(arg->data());
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  Section section{"Drawing cost per call", "TSdlFrame", "raw SDL 2", {}, "Same renderer, same window, same run."};
  for (const auto& renderer : Renderers)
    for (const auto& [op, call] : Operations)
      section.rows.push_back({renderer + " " + op, collector.nanoseconds[renderer + "/" + op + "/frame"] / 1000.0,
                              collector.nanoseconds[renderer + "/" + op + "/raw"] / 1000.0, "µs", 1.03});
  return section;
}

Section PicturePath(const std::string& picture) {
  std::vector<double> frameTimes, rawTimes;
  TSdlFrame* frame = surfaces->frames["software"];
  SDL_Renderer* raw = surfaces->raw["software"];
  for (int repetition = 0; repetition < 11; ++repetition) {
    auto start = Clock::now();
    {
      const sdl::TOwnedSurface surface(sdl::IMG_Load(picture.c_str()));
      sdl::TSdlTexture texture;
      const int index = frame->AddTexture(surface.get(), texture);
      frame->DrawTexture(frame->Textures()[index]);
      frame->Flip();
      texture.Free();  // the benchmark keeps memory flat; the list keeps only the stale id
    }
    frameTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    start = Clock::now();
    {
      SDL_Surface* surface = IMG_Load(picture.c_str());
      SDL_Texture* texture = SDL_CreateTextureFromSurface(raw, surface);
      SDL_RenderCopy(raw, texture, nullptr, nullptr);
      SDL_RenderPresent(raw);
      SDL_DestroyTexture(texture);
      SDL_FreeSurface(surface);
    }
    rawTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return {"Picture path (1024 x 1024 PNG: load, add, draw, present)", "TSdlFrame", "raw SDL 2 / SDL_image",
          {{"load + AddTexture + DrawTexture + Flip", Median(frameTimes), Median(rawTimes), "ms", 1.03}}, ""};
}

std::vector<TimerRow> FrameTimer() {
  std::vector<TimerRow> rows;
  TSdlFrame* frame = surfaces->frames["software"];
  for (const int rate : {100, 60, 30}) {
    std::vector<Clock::time_point> ticks;
    frame->OnTimer = [&](tk::TObject*) { ticks.push_back(Clock::now()); };
    frame->SetFramerate(static_cast<std::uint16_t>(rate));
    frame->SetActive(true);
    Pump(5000);
    frame->SetActive(false);
    frame->OnTimer = nullptr;
    std::vector<double> errors;
    const double nominal = 1000.0 / rate;
    for (std::size_t i = 1; i < ticks.size(); ++i)
      errors.push_back(std::abs(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count() - nominal));
    const double seconds = std::chrono::duration<double>(ticks.back() - ticks.front()).count();
    rows.push_back({rate, static_cast<double>(ticks.size() - 1) / seconds, Median(errors), Percentile(errors, 0.99)});
  }
  return rows;
}

double StartupMilliseconds(const char* mode) {
  QProcess probe;
  QElapsedTimer clock;
  clock.start();
  probe.start(QStringLiteral(STARTUP_PROBE), {QString::fromLatin1(mode)});
  probe.waitForReadyRead(20000);
  const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  probe.waitForFinished(10000);
  return elapsed;
}

Section StartUp() {
  std::vector<double> frame, bare;
  for (int run = 0; run < 9; ++run) {
    frame.push_back(StartupMilliseconds("frame"));
    bare.push_back(StartupMilliseconds("bare"));
  }
  return {"Start-up (process start to the first present)", "TSdlFrame form", "bare Qt window + raw SDL 2",
          {{"start-up", Median(frame), Median(bare), "ms", 1.10}}, "Median of 9 runs each, alternating."};
}

std::vector<MemoryRow> Memory(const std::string& smallPicture) {
  std::vector<MemoryRow> rows;
  QWidget a, b;
  a.resize(200, 200);
  b.resize(200, 200);
  a.show();
  b.show();
  auto* frame = new TSdlFrame(&a);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  frame->setGeometry(0, 0, 160, 160);
  int created = 0;
  frame->OnAvailable = [&](tk::TObject*) { ++created; };
  frame->show();
  WaitFor([&] { return created == 1; });
  const auto recreate = [&](int times) {
    for (int i = 0; i < times; ++i) {
      const int before = created;
      frame->setParent(i % 2 ? &a : &b);
      frame->show();
      WaitFor([&] { return created > before; });
    }
  };
  recreate(20);  // warm-up: caches and pools reach their working size
  const double before = residentBytes();
  recreate(200);
  rows.push_back({"growth over 200 window re-creations", (residentBytes() - before) / 1024.0, 1024.0, "KiB"});

  const sdl::TOwnedSurface surface(sdl::IMG_Load(smallPicture.c_str()));
  sdl::TSdlTexture texture;
  for (int i = 0; i < 20; ++i) frame->AddTexture(surface.get(), texture);
  const double textureStart = residentBytes();
  for (int i = 0; i < 1000; ++i) frame->AddTexture(surface.get(), texture);
  const double perTexture = (residentBytes() - textureStart) / 1000.0;
  rows.push_back({"per texture over 1000 AddTexture of a 64 x 64 PNG", perTexture / 1024.0, 1.5 * 64 * 64 * 4 / 1024.0,
                  "KiB"});
  delete frame;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 && argv[1][0] != '-' ? argv[1] : "bench";
  QDir().mkpath(QString::fromStdString(folder));
  tk::TApplication application(argc, argv);
  application.SetReport([](const std::string&, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  const QDir pictures(QString::fromStdString(folder));
  const std::string large = writePicture(pictures, "picture-1024.png", 1024);
  const std::string small = writePicture(pictures, "picture-64.png", 64);

  Surfaces shown;
  surfaces = &shown;
  shown.form.resize(420, 300);
  int x = 0;
  for (const auto& renderer : Renderers) {
    auto* frame = new TSdlFrame(&shown.form);
    frame->SetRendererType(renderer == "software" ? TSdlFrame::rtSoftware : TSdlFrame::rtOpenGL);
    frame->setGeometry(x, 0, 192, 248);
    x += 200;
    shown.frames[renderer] = frame;
  }
  shown.form.show();
  if (!WaitFor([&] { return shown.frames["software"]->Available() && shown.frames["opengl"]->Available(); })) {
    std::fprintf(stderr, "the frames' renderers were not created\n");
    return 1;
  }
  const sdl::TOwnedSurface frameSized(sdl::IMG_Load(large.c_str()));
  for (const auto& renderer : Renderers) {
    TSdlFrame* frame = shown.frames[renderer];
    shown.raw[renderer] = SDL_GetRenderer(SDL_GetWindowFromID(frame->SdlWindow()));
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> scaled(
        SDL_CreateRGBSurfaceWithFormat(0, frame->width(), frame->height(), 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    SDL_BlitScaled(frameSized.get(), nullptr, scaled.get(), nullptr);
    frame->AddTexture(scaled.get(), shown.frameTextures[renderer]);
    shown.rawTextures[renderer] = SDL_CreateTextureFromSurface(shown.raw[renderer], scaled.get());
  }

  const auto flag = [&](const char* name) {
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == name) return i;
    return 0;
  };
  // --instructions: only the counted calls, for a run under callgrind.
  if (flag("--instructions")) {
    CountInstructions();
    return 0;
  }
  Report report;
  if (const int at = flag("--instructions-from"); at && at + 1 < argc) report.instructions = ReadInstructionCounts(argv[at + 1]);
  // --scale-only: just the full redraws at scale.
  if (!flag("--scale-only")) {
    report.sections.push_back(DrawingCost(argc, argv));
    // --drawing-only: just the per-call comparison.
    if (flag("--drawing-only")) return 0;
  }
  const std::string transparent = writePicture(pictures, "picture-1024-transparent.png", 1024, true);
  report.scale = ScaleRedraws(large, transparent);
  for (const ScaleRow& row : report.scale)
    std::printf("%-34s software %7.2f  opengl %7.2f  raw %7.2f  qt %7.2f ms  software/qt %.2f\n", row.surface.c_str(),
                row.software, row.opengl, row.raw, row.qt, row.software / row.qt);
  if (!flag("--scale-only")) {
    report.sections.push_back(PicturePath(large));
    report.sections.push_back(StartUp());
    report.timer = FrameTimer();
    report.memory = Memory(small);
  }
  WriteReport(folder, report);
  std::printf("report: %s/report.md\n", folder.c_str());
  return 0;
}
