/*
 * Runs one frame's timer for five seconds at each of three rates, records when each tick arrives,
 * and compares the intervals with the nominal one. The handler writes to a vector local to the
 * loop pass, so it is removed after the timer stops and before the vector goes.
 */
#include "sections/frame_timer.h"

#include <chrono>
#include <cmath>
#include <string>

#include "measure.h"
#include "message_loop.h"

Section FrameTimer(TSdlFrame* frame) {
  using Clock = std::chrono::steady_clock;
  Section section{"Frame timer", "Ticks counted against the clock at each rate; the error is |interval - 1 s / rate|.",
                  {{"requested /s"}, {"achieved /s"}, {"ratio"}, {"median error"}, {"99th percentile error"}}};
  for (const int rate : {100, 60, 30}) {
    std::vector<Clock::time_point> ticks;
    frame->OnTimer = [&](tk::TObject*) { ticks.push_back(Clock::now()); };
    frame->SetFramerate(static_cast<std::uint16_t>(rate));
    frame->SetActive(true);
    msgloop::RunFor(std::chrono::seconds(5));
    frame->SetActive(false);
    frame->OnTimer = nullptr;
    std::vector<double> errors;
    const double nominal = 1000.0 / rate;
    for (std::size_t i = 1; i < ticks.size(); ++i)
      errors.push_back(std::abs(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count() - nominal));
    // Measured from first tick to last, so the start-up delay does not count: 301 ticks over 5 s
    // are 300 intervals, 60 per second.
    const double seconds = std::chrono::duration<double>(ticks.back() - ticks.front()).count();
    const double achieved = static_cast<double>(ticks.size() - 1) / seconds;
    const double median = Median(errors), p99 = Percentile(errors, 0.99);
    section.rows.push_back({{std::to_string(rate), Fixed(achieved, 2), Fixed(achieved / rate, 4), Fixed(median, 3) + " ms",
                             Fixed(p99, 3) + " ms"},
                            "within 1%, p99 <= 2 ms",
                            std::abs(achieved - rate) <= 0.01 * rate && p99 <= 2.0});
  }
  return section;
}
