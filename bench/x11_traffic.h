#pragma once
// What a step asks of the X server on the UI thread: the requests sent on the toolkit's connection
// and on SDL's, and the replies the thread waited for on each (round trips). The requests come
// from each connection's sequence numbers; the waits from the program's own calls into XCB that
// block for a reply, which the toolkit's and Xlib's requests (SDL's) both go through: this file
// defines them, counts, and calls XCB's.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>

struct TX11Traffic {
  double toolkitRequests = 0, sdlRequests = 0;
  double toolkitRoundTrips = 0, sdlRoundTrips = 0;
  TX11Traffic operator-(const TX11Traffic& earlier) const;
  TX11Traffic operator/(double steps) const;
};

// Reads the counts so far of the toolkit's connection and of SDL's (none: no SDL window yet); other
// connections (the benchmark's own) are left out.
// Reading the toolkit's sequence sends it one request of no effect, which is not counted.
class TX11TrafficMeter {
 public:
  TX11TrafficMeter(xcb_connection_t* toolkit, Display* sdl);
  TX11Traffic Now() const;

 private:
  xcb_connection_t* FToolkit;
  Display* FSdl;
  mutable std::uint64_t FReadings = 0;  // the requests of no effect sent to read the sequence
};
