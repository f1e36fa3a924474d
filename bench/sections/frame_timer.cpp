#include "frame_timer.h"

#include <chrono>
#include <cmath>

#include "measure.h"
#include "message_loop.h"

std::vector<TimerRow> FrameTimer(TSdlFrame* frame) {
  using Clock = std::chrono::steady_clock;
  std::vector<TimerRow> rows;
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
    const double seconds = std::chrono::duration<double>(ticks.back() - ticks.front()).count();
    rows.push_back({rate, static_cast<double>(ticks.size() - 1) / seconds, Median(errors), Percentile(errors, 0.99)});
  }
  return rows;
}
