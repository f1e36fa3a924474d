/*
 * Condenses timing samples into one figure and drains a renderer before a clock is read. Both
 * statistics sort their own copy and give 0 for no samples.
 */
#include "measure.h"

#include <SDL.h>

#include <algorithm>

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Rounds to the nearest rank without interpolating: p = 0.5 of 4 values gives index 2, the
  // third.
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5))];
}

void FinishRendering(SDL_Renderer* renderer) {
  const SDL_Rect one{0, 0, 1, 1};
  Uint32 pixel = 0;
  // Reading a pixel back forces the queued drawing to be carried out first; its value is not used.
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}
