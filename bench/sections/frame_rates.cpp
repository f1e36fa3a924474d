/*
 * Lays software frames out in a grid on one form, lets each redraw and flip from its own timer,
 * and turns the flips counted in a timed span into a rate per frame and a share of a core. The
 * timer handlers share the tick counters and the counting flag by reference, so the frames are
 * deactivated before the function returns.
 */
#include "sections/frame_rates.h"

#include <SDL.h>
#include <sys/resource.h>

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "frame/sdl_frame.h"
#include "measure.h"
#include "message_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

// User plus system time of the whole process, all threads together, so a share of a core worked
// out from it can exceed 1.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// An opaque gradient, so that every frame draws something of every pixel.
std::unique_ptr<SDL_Surface, SurfaceDeleter> Picture() {
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
  // pitch is in bytes, hence the division by 4 to step in pixels. At x = 16, y = 32 the value is
  // 0xff102018: full alpha, then x, y and half their sum.
  auto* const pixels = static_cast<Uint32*>(surface->pixels);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      pixels[y * surface->pitch / 4 + x] = 0xff000000u | static_cast<Uint32>(x << 16 | y << 8 | ((x + y) / 2));
  return surface;
}

}  // namespace

Section FrameRates(int frames, int rate, double seconds) {
  constexpr int Width = 160, Height = 120, Columns = 4;
  QWidget form;
  // Rounds the rows up: 5 frames need (5 + 3) / 4 = 2 rows, 240 pixels high.
  form.resize(Columns * Width, (frames + Columns - 1) / Columns * Height);
  std::vector<TSdlFrame*> all;
  for (int i = 0; i < frames; ++i) {
    auto* const frame = new TSdlFrame(&form);
    frame->SetRendererType(TSdlFrame::rtSoftware);
    frame->setGeometry(i % Columns * Width, i / Columns * Height, Width, Height);
    all.push_back(frame);
  }
  form.show();
  msgloop::WaitUntil([&] { return std::all_of(all.begin(), all.end(), [](TSdlFrame* f) { return f->Available(); }); },
                     std::chrono::seconds(10));

  const auto picture = Picture();
  std::vector<long> ticks(static_cast<std::size_t>(frames), 0);
  bool counting = false;
  for (int i = 0; i < frames; ++i) {
    TSdlFrame* const frame = all[static_cast<std::size_t>(i)];
    sdl::TSdlTexture texture;
    frame->AddTexture(picture.get(), texture);
    // Each handler holds its own copy of the texture handle and its own index, since both loop
    // variables are gone when it runs.
    frame->OnTimer = [frame, texture, &ticks, &counting, i](tk::TObject*) {
      frame->DrawTexture(texture);
      frame->Flip();
      if (counting) ++ticks[static_cast<std::size_t>(i)];
    };
    frame->SetFramerate(static_cast<std::uint16_t>(rate));
    frame->SetActive(true);
  }
  msgloop::RunFor(std::chrono::milliseconds(500));  // warm-up

  counting = true;
  const auto start = Clock::now();
  const double cpuStart = CpuSeconds();
  msgloop::RunFor(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  counting = false;
  // Rates use the time that really passed, as the loop may overrun: 505 flips in 5.05 s are 100
  // per second.
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuStart;
  for (TSdlFrame* frame : all) frame->SetActive(false);

  std::vector<double> rates;
  for (const long count : ticks) rates.push_back(count / wall);
  // The slowest is held to the lower limit and the fastest to the upper, which bounds every frame:
  // 98 to 102 at a rate of 100. Needs at least one frame.
  const double slowest = *std::min_element(rates.begin(), rates.end()), fastest = *std::max_element(rates.begin(), rates.end());
  const std::string within = "within 2 % of " + std::to_string(rate);
  return {std::to_string(frames) + " frames at " + std::to_string(rate) + " frames per second",
          "Software frames of 160 x 120 on one form, each drawing a picture scaled over itself and flipping from its own "
          "timer; the share of a core is this process's CPU time over the wall-clock time (the X server's work not counted).",
          {{"measurement", Align::Left}, {"measured"}},
          {"target", Align::Left},
          {{{"slowest frame", Fixed(slowest, 2) + " /s"}, within, slowest >= rate * 98 / 100.0},
           {{"fastest frame", Fixed(fastest, 2) + " /s"}, within, fastest <= rate * 102 / 100.0},
           {{"share of a core", Fixed(cpu / wall, 2)}, "-", std::nullopt}}};
}
