// SDL's own window copying a large text, for the large-copy benchmark: a plain SDL 2 program (no
// frame, no toolkit) copies, lets another program paste (pumping its events meanwhile, as SDL
// answers only then) and pastes itself. Prints the median milliseconds of each, one per line:
//   copy MS / paste MS / get MS
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "large_copy_shared.h"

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
  const TLargeCopyResult result = TimeLargeCopies(LargeCopyText(bytes), runs, [] { SDL_PumpEvents(); });
  if (result.failure) {
    std::fprintf(stderr, "SDL's own window: %s\n", result.failure->c_str());
    return 1;
  }
  std::printf("copy %.3f\npaste %.3f\nget %.3f\n", result.times.copy, result.times.paste, result.times.get);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
