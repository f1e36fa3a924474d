// x11drive: drives a program's window on an X display from the command line.
//   x11drive shot TITLE FILE.png [SECONDS]   waits for the window, saves what it shows
//   x11drive close TITLE                     asks the window to close (WM_DELETE_WINDOW)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "x11_probe.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x11drive shot TITLE FILE.png [SECONDS] | x11drive close TITLE\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::string title = argv[2];
  xprobe::Display display;
  const double seconds = (command == "shot" && argc > 4) ? std::atof(argv[4]) : 20.0;
  const auto window = display.WaitForWindow(title, seconds);
  if (!window) {
    std::fprintf(stderr, "x11drive: no window titled \"%s\"\n", title.c_str());
    return 1;
  }
  if (command == "shot" && argc > 3) {
    // Give the program's first paint time to reach the screen.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    if (!display.Grab(*window).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
      std::fprintf(stderr, "x11drive: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (command == "close") {
    display.Close(*window);
    return 0;
  }
  std::fprintf(stderr, "x11drive: unknown command %s\n", command.c_str());
  return 2;
}
