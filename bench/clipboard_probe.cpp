// SDL's own window copying a large text, for the large-copy benchmark: a plain SDL 2 program (no
// frame, no toolkit) copies, lets another program paste (pumping its events meanwhile, as SDL
// answers only then) and pastes itself. Prints the median milliseconds of each, one per line:
//   copy MS / paste MS / get MS
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "large_copy_shared.h"
#include "measure.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t bytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10'000'000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* const window = SDL_CreateWindow("clipboard probe", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  const std::string text = LargeCopyText(bytes);
  std::vector<double> copies, pastes, gets;
  for (int run = -1; run < runs; ++run) {  // one to warm up
    SDL_PumpEvents();
    auto start = Clock::now();
    SDL_SetClipboardText(text.c_str());
    const double copy = Since(start);
    start = Clock::now();
    const bool pasted = PasteWithXclip([] { SDL_PumpEvents(); }) == text;
    const double paste = Since(start);
    start = Clock::now();
    char* const got = SDL_GetClipboardText();
    const double get = Since(start);
    const bool same = got && text == got;
    SDL_free(got);
    if (!pasted || !same) {
      std::fprintf(stderr, "SDL's own window: the text came back %s\n", !pasted ? "changed to xclip" : "changed to SDL");
      return 1;
    }
    if (run < 0) continue;
    copies.push_back(copy);
    pastes.push_back(paste);
    gets.push_back(get);
  }
  std::printf("copy %.3f\npaste %.3f\nget %.3f\n", Median(copies), Median(pastes), Median(gets));
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
