// Loads one picture in a process whose address space is capped, as on a machine whose memory
// is used up:   load_probe SPARE_MIB PATH
// The cap is what the process uses at start plus SPARE_MIB. Prints "loaded W x H" or
// "refused: REASON".
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "picture/picture_loader.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  long sizeKiB = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) sizeKiB = std::stol(line.substr(7));
  const rlimit cap{static_cast<rlim_t>(sizeKiB + std::atol(argv[1]) * 1024) * 1024,
                   static_cast<rlim_t>(sizeKiB + std::atol(argv[1]) * 1024) * 1024};
  if (setrlimit(RLIMIT_AS, &cap) != 0) return 3;
  const sdl::TLoadedPicture picture = sdl::LoadPicture(argv[2]);
  if (picture.surface)
    std::printf("loaded %d x %d\n", picture.surface->w, picture.surface->h);
  else
    std::printf("refused: %s\n", picture.error.c_str());
  return 0;
}
